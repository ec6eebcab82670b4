// Which file the next-file command opens: the one after the current file among
// the folder's files of the same extension, in natural name order.
#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

namespace vorsel::ui {

// `names` are bare file names in any order. Picks, among the names whose
// extension is of the same kind as `extension` (isSameKindOfFile), the first that follows
// `current` in natural order (digits compared as numbers, case ignored),
// wrapping to the first after the last. Returns an empty string when no
// name other than `current` matches.
QString nextFileName(const QStringList& names, const QString& current, const QString& extension);

// The same over the files (not folders) that `folder` holds now.
QString nextFileInFolder(const QDir& folder, const QString& current, const QString& extension);

}  // namespace vorsel::ui
