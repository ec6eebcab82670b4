/*
 * Holds at most one open source with its length, and judges read-only state from permission bits
 * alone.
 */
#include "ui/current_file.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>

namespace vorsel::ui {

void CurrentFile::Open(const QString& path) {
  Close();
  auto source = std::make_unique<codec::SourceFile>(QFile::encodeName(path).toStdString());
  // The length is read before source_ is set, so a throw here still leaves no file current.
  source_size_ = static_cast<qint64>(source->Length());
  source_ = std::move(source);
}

void CurrentFile::Close() {
  source_.reset();
  source_size_ = 0;
}

bool IsReadOnly(const QString& path) {
  const QFileInfo info(path);
  const QFile::Permissions permissions = info.permissions();
  // Only one class of bits counts: an owner without the write bit is refused even if the group may
  // write.
  if (info.ownerId() == geteuid() || geteuid() == 0) {
    return !permissions.testFlag(QFile::WriteOwner);
  }
  if (info.groupId() == getegid()) return !permissions.testFlag(QFile::WriteGroup);
  return !permissions.testFlag(QFile::WriteOther);
}

}  // namespace vorsel::ui
