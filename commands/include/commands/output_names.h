// The names of the files that the commands write, from the bare name of the
// current file and the current folder.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QtGlobal>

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

// What the run writes, in the question before it replaces a file.
enum class Output { kArchive, kRestored };

// The question asked before `path`, which holds other bytes than the run
// made, is replaced: it names `path` with its size and the time it was last
// changed, and `made_from`, the current file that the run read.
QString replaceQuestion(const QString& path, qint64 size, const QDateTime& modified, Output output,
                        const QString& made_from, const QLocale& locale);

// The status line after the user kept `path` as it was.
QString keptNotice(const QString& path);

}  // namespace vorsel::commands
