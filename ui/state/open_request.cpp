#include "ui/state/open_request.h"

#include <QFile>
#include <QFileInfo>

#include "ui/state/file_messages.h"

namespace vorsel::ui {
namespace {

constexpr qint64 kTooSmallSize = 100;

}  // namespace

OpenRequest OpenRequest::fromDialog(const QString& path, int filter_index) {
  OpenRequest request = forName(path);
  if (filter_index == kArchivesFilter && request.kind == FileKind::kPicture) {
    request.kind = FileKind::kOther;
  }
  return request;
}

OpenRequest OpenRequest::forName(const QString& path) { return {path, kindOfName(path)}; }

void requireExisting(const QString& path) {
  if (!QFileInfo::exists(path)) throw OpenError(missingFileMessage(path));
}

void requireReadable(const QString& path) {
  if (!QFileInfo(path).isReadable()) throw OpenError(unreadableMessage(path));
}

bool checkOpenable(const QString& path) {
  requireExisting(path);
  // A file that cannot be read is no read-only file.
  requireReadable(path);
  return !isReadOnly(path);
}

bool isReadOnly(const QString& path) {
  // Not writable for this process, or without any write permission at all:
  // the read-only attribute on Windows, and a file that even root takes for
  // read-only, as the archive writer does.
  const QFileInfo info(path);
  constexpr QFile::Permissions kAnyWrite =
      QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
  return !info.isWritable() || (info.permissions() & kAnyWrite) == 0;
}

bool isTooSmallToCompress(qint64 size) { return size <= kTooSmallSize; }

}  // namespace vorsel::ui
