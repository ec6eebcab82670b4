#include "ui/state/archive_contents_kind.h"

namespace vorsel::ui {

bool IsArchiveName(const QString& name) {
  return name.endsWith(QStringLiteral(".HUF"), Qt::CaseInsensitive);
}

FileKind ArchiveContentsKind(const QString& name) {
  if (!IsArchiveName(name)) return FileKind::kOther;
  return KindOfName(name.chopped(4));
}

}  // namespace vorsel::ui
