// Qt's own texts (the standard buttons, the file and colour dialogs) in
// Russian, the language of every other text of the window.
#pragma once

class QCoreApplication;

namespace vorsel::ui {

// Makes Russian the default locale, after which Qt writes the numbers, dates
// and file type names of its dialogs, and loads Qt's Russian translations
// from Qt's translations folder (Debian's qt6-translations-l10n) into
// `application`, which owns them, with Russian texts for the few they leave
// in Latin letters (the button "OK" becomes "ОК"). Call it before the first
// window. False when the translations are not installed: Qt's texts then
// stay English.
bool installQtTranslations(QCoreApplication& application);

}  // namespace vorsel::ui
