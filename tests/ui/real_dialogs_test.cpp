// The real message boxes and dialogs, answered as a user would.
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "modal_answer.h"
#include "test_folder.h"
#include "ui/main_window.h"
#include "ui/qt_user_dialogs.h"
#include "ui/status_panels.h"

namespace vorsel::ui {

using test_support::AnswerNextDialog;

class RealDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  // The program uses the system's own dialogs; the tests need Qt's, whose
  // parts they can reach.
  void initTestCase() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }

  void exitQuestionIsAnOkCancelBoxWithoutIcon_data() {
    QTest::addColumn<int>("button");
    QTest::newRow("Cancel") << int{QMessageBox::Cancel};
    QTest::newRow("OK") << int{QMessageBox::Ok};
  }
  void exitQuestionIsAnOkCancelBoxWithoutIcon() {
    QFETCH(int, button);
    MainWindow window(std::make_unique<QtUserDialogs>());
    QSignalSpy ended(&window, &MainWindow::endRequested);
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::Warning;
    QMessageBox::StandardButtons buttons;
    AnswerNextDialog([&](QDialog* dialog) {
      auto* box = qobject_cast<QMessageBox*>(dialog);
      if (box == nullptr) return;
      caption = box->windowTitle();
      text = box->text();
      icon = box->icon();
      buttons = box->standardButtons();
      box->button(static_cast<QMessageBox::StandardButton>(button))->click();
    });
    window.exitProgram();
    QCOMPARE(caption, QString("8-o"));
    QCOMPARE(text, QString("Закрыть приложение?"));
    QCOMPARE(icon, QMessageBox::NoIcon);
    QCOMPARE(buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(ended.count(), button == QMessageBox::Ok ? 1 : 0);
  }

  void errorBoxHasTheTitleAndAStopIcon() {
    // The title alone: a display name would also be appended to every
    // window caption by the window system.
    QApplication::setApplicationName("Vorsel");
    QtUserDialogs dialogs;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    AnswerNextDialog([&](QDialog* dialog) {
      if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        caption = box->windowTitle();
        icon = box->icon();
        box->accept();
      }
    });
    dialogs.ShowError(nullptr, "Файл \"x\" не существует.");
    QCOMPARE(caption, QString("Vorsel"));
    QCOMPARE(icon, QMessageBox::Critical);
  }

  void openDialogTakesATypedNameAndItsFilter() {
    test_support::TestFolder folder;
    const QString name = folder.WriteSized("typed.huf", 300);
    QtUserDialogs dialogs;
    QStringList shown;
    AnswerNextDialog([&](QDialog* dialog) {
      auto* files = qobject_cast<QFileDialog*>(dialog);
      if (files == nullptr) return;
      files->setDirectory(folder.Path(""));
      const auto* types = files->findChild<QComboBox*>("fileTypeCombo");
      for (int i = 0; types != nullptr && i < types->count(); ++i) shown.append(types->itemText(i));
      files->selectNameFilter(OpenDialogFilters().at(kArchivesFilter - 1));
      files->findChild<QLineEdit*>("fileNameEdit")->setText("typed.huf");
      QMetaObject::invokeMethod(files, "accept");
    });
    const std::optional<OpenChoice> choice = dialogs.ChooseFileToOpen(nullptr, kImagesFilter);
    QVERIFY(choice.has_value());
    QCOMPARE(choice->path, name);
    QCOMPARE(choice->filter_index, kArchivesFilter);
    QCOMPARE(shown, QStringList({"Images (*.bmp;*.jpg)", "Arhivs (*.huf)", "All (*.*)"}));
  }
};

}  // namespace vorsel::ui

QTEST_MAIN(vorsel::ui::RealDialogsTest)
#include "real_dialogs_test.moc"
