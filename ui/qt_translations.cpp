#include "ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "ui/state/russian_format.h"

namespace vorsel::ui {
namespace {

// The texts of Qt's that its Russian translations leave in Latin letters.
struct RussianText {
  const char* context;
  const char* source;
  const char16_t* russian;
};
constexpr RussianText kLatinLeftOver[] = {
    {"QPlatformTheme", "OK", u"ОК"},  // Russian desktops spell it in Cyrillic
    {"QColorDialog", "&HTML:", u"&Код цвета:"},
};

class LatinLeftOverTranslator final : public QTranslator {
 public:
  using QTranslator::QTranslator;

  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source_text, const char* disambiguation,
                    int n) const override {
    Q_UNUSED(disambiguation);
    Q_UNUSED(n);
    for (const RussianText& text : kLatinLeftOver) {
      if (qstrcmp(context, text.context) == 0 && qstrcmp(source_text, text.source) == 0) {
        return QString::fromUtf16(text.russian);
      }
    }
    return {};
  }
};

// Debian keeps Qt's translations where Qt was installed; on Windows they
// travel with the program, in a folder beside it.
QString translationsFolder() {
#ifdef Q_OS_WIN
  return QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
#else
  return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
}

}  // namespace

bool installQtTranslations(QCoreApplication& application) {
  // Qt writes some texts after the default locale: the file dialog's type
  // names, the colour dialog's numbers.
  QLocale::setDefault(russianLocale());
  auto* translator = new QTranslator(&application);
  // The window speaks Russian whatever the user's locale, so Qt's texts do too.
  if (!translator->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                        translationsFolder())) {
    delete translator;
    return false;
  }
  // The translator installed last is asked first.
  return QCoreApplication::installTranslator(translator) &&
         QCoreApplication::installTranslator(new LatinLeftOverTranslator(&application));
}

}  // namespace vorsel::ui
