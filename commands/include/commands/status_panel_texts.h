// Every text of the status panels, each written once: the bar's first texts,
// the window's texts for a file just opened and the statistics of a run.
#pragma once

#include <QLocale>
#include <QString>
#include <QtGlobal>

#include "commands/status_panel.h"

namespace vorsel::commands {

// What the bar shows before the first file is opened: "Название файла",
// "Файл: 0 B", "Архив: 0 B", "Время архивации: 0 сек.", "Степень сжатия: 100 %".
QString firstPanelText(Panel panel);

// The sizes, each as "PREFIX" + the kB text of `bytes` + " kB": "Файл: " for
// the current file, "Архив: " for an archive just written, "Исходник: " for a
// file just restored.
QString fileSizeText(qint64 bytes, const QLocale& locale);
QString archiveSizeText(qint64 bytes, const QLocale& locale);
QString restoredSizeText(qint64 bytes, const QLocale& locale);

// The time a run took: "Время архивации: " or "Время декомпрессии: " + the
// seconds in the general number format + " сек.".
QString archivingTimeText(double seconds, const QLocale& locale);
QString restoringTimeText(double seconds, const QLocale& locale);

// "Степень сжатия: " + `ratio` (ratioText's, or "100" before a run) + " %".
QString ratioPanelText(const QString& ratio);

}  // namespace vorsel::commands
