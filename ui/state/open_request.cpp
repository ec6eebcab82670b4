#include "ui/state/open_request.h"

#include <QFile>
#include <QFileInfo>

#include "ui/state/file_messages.h"

namespace vorsel::ui {
namespace {

constexpr qint64 kTooSmallSize = 100;

}  // namespace

OpenRequest OpenRequest::FromDialog(const QString& path, int filter_index) {
  OpenRequest request = ForName(path);
  if (filter_index == kArchivesFilter && request.kind == FileKind::kPicture) {
    request.kind = FileKind::kOther;
  }
  return request;
}

OpenRequest OpenRequest::ForName(const QString& path) { return {path, KindOfName(path)}; }

void RequireExisting(const QString& path) {
  if (!QFileInfo::exists(path)) throw OpenError(MissingFileMessage(path));
}

void RequireReadable(const QString& path) {
  if (!QFileInfo(path).isReadable()) throw OpenError(UnreadableMessage(path));
}

bool CheckOpenable(const QString& path) {
  RequireExisting(path);
  // A file that cannot be read is no read-only file.
  RequireReadable(path);
  return !IsReadOnly(path);
}

bool IsReadOnly(const QString& path) {
  // Not writable for this process, or without any write permission at all:
  // the read-only attribute on Windows, and a file that even root takes for
  // read-only, as the archive writer does.
  const QFileInfo info(path);
  constexpr QFile::Permissions kAnyWrite =
      QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
  return !info.isWritable() || (info.permissions() & kAnyWrite) == 0;
}

bool IsTooSmallToCompress(qint64 size) { return size <= kTooSmallSize; }

}  // namespace vorsel::ui
