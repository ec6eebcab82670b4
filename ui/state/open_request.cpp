#include "ui/state/open_request.h"

#include <unistd.h>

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

bool CheckOpenable(const QString& path) {
  RequireExisting(path);
  return !IsReadOnly(path);
}

bool IsReadOnly(const QString& path) {
  const QFileInfo info(path);
  const QFile::Permissions permissions = info.permissions();
  if (info.ownerId() == geteuid() || geteuid() == 0) {
    return !permissions.testFlag(QFile::WriteOwner);
  }
  if (info.groupId() == getegid()) return !permissions.testFlag(QFile::WriteGroup);
  return !permissions.testFlag(QFile::WriteOther);
}

bool IsTooSmallToCompress(qint64 size) { return size <= kTooSmallSize; }

}  // namespace vorsel::ui
