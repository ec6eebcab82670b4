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
  // The mark on the file, not this user's right to write it: opening only
  // reads. Without the NTFS permission lookup Qt takes the write bits on
  // Windows from the read-only attribute; here the owner's write bit is the
  // mark, as Samba maps that attribute.
  return !QFileInfo(path).permissions().testFlag(QFile::WriteOwner);
}

bool isTooSmallToCompress(qint64 size) { return size <= kTooSmallSize; }

}  // namespace vorsel::ui
