/*
 * Holds one open source at a time; both ways of opening drop the previous one before they take the
 * new one, so an open that throws leaves no file current.
 */
#include "commands/current_file.h"

#include <QFileInfo>

#include "codec/source_file.h"

namespace vorsel::commands {

void CurrentFile::open(const QString& path) {
  close();
  auto file = std::make_unique<codec::SourceFile>(path.toStdString());
  const codec::SourceFile* opened = file.get();
  open(QFileInfo(path).fileName(), std::move(file));
  // Set last, because the overload just called runs close(), which clears this pointer.
  file_ = opened;
}

void CurrentFile::open(const QString& name, std::unique_ptr<codec::ByteSource> source) {
  close();
  source_size_ = static_cast<qint64>(source->Length());
  name_ = name;
  source_ = std::move(source);
}

std::optional<codec::platform::FileStamp> CurrentFile::stamp() const {
  if (file_ == nullptr) return std::nullopt;
  return file_->stamp();
}

void CurrentFile::close() {
  file_ = nullptr;
  source_.reset();
  source_size_ = 0;
  name_.clear();
}

}  // namespace vorsel::commands
