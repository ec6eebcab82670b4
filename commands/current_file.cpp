/*
 * Opening by path closes the old file before it touches the new one, then hands the opened source
 * to the other open().
 */
#include "commands/current_file.h"

#include <QFileInfo>

#include "codec/source_file.h"

namespace vorsel::commands {

void CurrentFile::open(const QString& path) {
  close();
  open(QFileInfo(path).fileName(), std::make_unique<codec::SourceFile>(path.toStdString()));
}

void CurrentFile::open(const QString& name, std::unique_ptr<codec::ByteSource> source) {
  close();
  // Taken before the move, which leaves `source` empty.
  source_size_ = static_cast<qint64>(source->Length());
  name_ = name;
  source_ = std::move(source);
}

void CurrentFile::close() {
  source_.reset();
  source_size_ = 0;
  name_.clear();
}

}  // namespace vorsel::commands
