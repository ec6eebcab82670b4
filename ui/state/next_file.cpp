#include "ui/state/next_file.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

#include "ui/state/file_kind.h"

namespace vorsel::ui {

QString nextFileName(const QStringList& names, const QString& current, const QString& extension) {
  QStringList matches;
  for (const QString& name : names) {
    if (name != current && isSameKindOfFile(fileExtension(name), extension)) {
      matches.append(name);
    }
  }
  if (matches.isEmpty()) return {};

  // The C locale's collator compares plain code points and has no numeric
  // mode; natural order then follows English rules.
  QLocale locale;
  if (locale.language() == QLocale::C) locale = QLocale(QLocale::English);
  QCollator collator(locale);
  collator.setNumericMode(true);
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  // Names equal under the collator (differing in case only) keep a fixed
  // order through the plain comparison, so stepping visits each of them.
  const auto less = [&collator](const QString& a, const QString& b) {
    const int order = collator.compare(a, b);
    return order != 0 ? order < 0 : a < b;
  };
  std::sort(matches.begin(), matches.end(), less);
  const auto after = std::upper_bound(matches.begin(), matches.end(), current, less);
  return after != matches.end() ? *after : matches.first();
}

QString nextFileInFolder(const QDir& folder, const QString& current, const QString& extension) {
  const QStringList files =
      folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
  return nextFileName(files, current, extension);
}

}  // namespace vorsel::ui
