// The names of the files that the commands write, from the bare name of the
// current file and the current folder.
#pragma once

#include <QString>

namespace vorsel::commands {

// The bare name made absolute against `current_directory`, + ".HUF".
QString archivePath(const QString& bare_name, const QString& current_directory);

// The bare name made absolute against `current_directory`, less its last four
// characters ("report.doc.HUF" -> ".../report.doc").
QString restoredPath(const QString& bare_name, const QString& current_directory);

// True when the restored name keeps at least one character of the bare name;
// with four characters or fewer the cut would eat into the folder's path.
bool hasRestoredName(const QString& bare_name);

// The same folder as `path`, with "HUF_" before its file name.
QString fallbackPath(const QString& path);

// The question asked when `path` cannot be created: may `fallback` be used?
QString fallbackQuestion(const QString& path, const QString& fallback);

}  // namespace vorsel::commands
