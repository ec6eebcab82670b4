#include "commands/current_file.h"

#include <QFileInfo>

#include "codec/source_file.h"

namespace vorsel::commands {

void CurrentFile::Open(const QString& path) {
  Close();
  Open(QFileInfo(path).fileName(), std::make_unique<codec::SourceFile>(path.toStdString()));
}

void CurrentFile::Open(const QString& name, std::unique_ptr<codec::ByteSource> source) {
  Close();
  source_size_ = static_cast<qint64>(source->Length());
  name_ = name;
  source_ = std::move(source);
}

void CurrentFile::Close() {
  source_.reset();
  source_size_ = 0;
  name_.clear();
}

}  // namespace vorsel::commands
