// Every text a user meets in the boxes and dialogs is Russian: Qt's own
// buttons and dialogs too, once its translations are loaded.
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "modal_answer.h"
#include "russian_texts.h"
#include "test_folder.h"
#include "ui/qt_translations.h"
#include "ui/qt_user_dialogs.h"

namespace vorsel::ui {

using test_support::AnswerNextDialog;

// The open dialog's filter entries are the program's own texts.
QStringList FilterEntries() { return {"Images (*.bmp;*.jpg)", "Arhivs (*.huf)", "All (*.*)"}; }

class RussianTextsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Qt's own dialogs, not the system's: only they show Qt's translations.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QVERIFY(InstallQtTranslations(*QCoreApplication::instance()));
  }

  void standardButtonsAreRussian() {
    QtUserDialogs dialogs;
    QStringList buttons;
    QStringList latin;
    AnswerNextDialog([&](QDialog* dialog) {
      auto* box = qobject_cast<QMessageBox*>(dialog);
      if (box == nullptr) return;
      for (const QAbstractButton* button : box->buttons()) buttons << button->text();
      latin = LatinTextsShown(*box, {});
    });
    dialogs.ShowMessage(nullptr, MessageKind::kConfirmation, "Текст",
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    buttons.sort();
    QCOMPARE(buttons, QStringList({"&Да", "&Нет", "ОК", "Отмена"}));
    QVERIFY2(latin.isEmpty(), qPrintable(latin.join("\n")));
  }

  void openDialogIsRussian() {
    test_support::TestFolder folder;
    folder.WriteSized("picture.jpg", 300);
    QDir::setCurrent(folder.Path(""));
    QtUserDialogs dialogs;
    QStringList latin{"the dialog did not open"};
    AnswerNextDialog([&](QDialog* dialog) {
      if (qobject_cast<QFileDialog*>(dialog) == nullptr) return;
      QTest::qWait(50);  // the folder's contents come in from a worker thread
      latin = LatinTextsShown(*dialog, FilterEntries());
    });
    dialogs.ChooseFileToOpen(nullptr, kImagesFilter);
    QVERIFY2(latin.isEmpty(), qPrintable(latin.join("\n")));
  }

  void colourDialogIsRussian() {
    QtUserDialogs dialogs;
    QStringList latin{"the dialog did not open"};
    AnswerNextDialog([&](QDialog* dialog) {
      if (qobject_cast<QColorDialog*>(dialog) == nullptr) return;
      latin = LatinTextsShown(*dialog, {});
    });
    dialogs.ChooseColor(nullptr, Qt::black);
    QVERIFY2(latin.isEmpty(), qPrintable(latin.join("\n")));
  }
};

}  // namespace vorsel::ui

QTEST_MAIN(vorsel::ui::RussianTextsTest)
#include "russian_texts_test.moc"
