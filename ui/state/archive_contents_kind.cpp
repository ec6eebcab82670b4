/*
 * Classifies an archive by cutting off its ending and passing the remaining name to the ordinary
 * extension rules.
 */
#include "ui/state/archive_contents_kind.h"

namespace vorsel::ui {

bool isArchiveName(const QString& name) {
  return name.endsWith(QStringLiteral(".HUF"), Qt::CaseInsensitive);
}

FileKind archiveContentsKind(const QString& name) {
  if (!isArchiveName(name)) return FileKind::kOther;
  return kindOfName(name.chopped(4));
}

}  // namespace vorsel::ui
