// The real message boxes and dialogs, answered as a user would.
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>

#include "modal_answer.h"
#include "test_folder.h"
#include "ui/main_window.h"
#include "ui/qt_user_dialogs.h"
#include "ui/status_panels.h"

namespace vorsel::ui {

using test_support::AnswerNextDialog;

namespace {

// The open dialog reads its folder on a worker thread, and its completer and
// its «Открыть» follow only what has been read: typing before that races
// with the read. On a loaded machine the read takes seconds.
constexpr int kFolderReadTimeoutMs = 30'000;

bool WaitUntilFolderRead(QFileDialog* files, const QString& folder) {
  auto* model = files->findChild<QFileSystemModel*>();
  if (model == nullptr) return false;
  return QTest::qWaitFor(
      [&] { return model->rowCount(model->index(folder)) > 0; }, kFolderReadTimeoutMs);
}

}  // namespace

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

  // The close question's two words would fit its box; its caption would not.
  void closeQuestionIsWideEnoughForItsCaption() {
    MainWindow window(std::make_unique<QtUserDialogs>());
    int width = 0;
    int caption_width = 0;
    AnswerNextDialog([&](QDialog* dialog) {
      QFont title_font = dialog->font();
      title_font.setBold(true);
      caption_width = QFontMetrics(title_font).horizontalAdvance(dialog->windowTitle());
      width = dialog->width();
    });
    window.close();
    QVERIFY(caption_width > 0);
    // The title bar's buttons take some 100 pixels beside the caption.
    QVERIFY2(width >= caption_width + 100, qPrintable(QString::number(width)));
  }

  void dialogsHaveNoMaximizeButton_data() {
    QTest::addColumn<int>("which");
    QTest::newRow("message box") << 0;
    QTest::newRow("open dialog") << 1;
    QTest::newRow("colour dialog") << 2;
  }
  void dialogsHaveNoMaximizeButton() {
    QFETCH(int, which);
    test_support::TestFolder folder;
    QDir::setCurrent(folder.Path(""));
    QtUserDialogs dialogs;
    Qt::WindowFlags flags;
    AnswerNextDialog([&](QDialog* dialog) { flags = dialog->windowFlags(); });
    if (which == 0)
      dialogs.showMessage(nullptr, MessageKind::kInformation, "Текст", QMessageBox::Ok);
    if (which == 1) dialogs.chooseFileToOpen(nullptr, kImagesFilter);
    if (which == 2) dialogs.chooseColor(nullptr, Qt::black);
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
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
    dialogs.showError(nullptr, "Файл \"x\" не существует.");
    QCOMPARE(caption, QString("Vorsel"));
    QCOMPARE(icon, QMessageBox::Critical);
  }

  // The name completer pops up over the open dialog; Enter and Esc belong
  // to it and the dialog, never to the full-screen command behind them.
  void keysInTheOpenDialogStayInIt_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("opened");
    QTest::newRow("Enter") << int{Qt::Key_Return} << true;
    QTest::newRow("Esc") << int{Qt::Key_Escape} << false;
  }
  void keysInTheOpenDialogStayInIt() {
    QFETCH(int, key);
    QFETCH(bool, opened);
    test_support::TestFolder folder;
    folder.WritePicture("picture.bmp", QSize(200, 100), "BMP");
    folder.WriteSized("picnic.dat", 300);
    QDir::setCurrent(folder.Path(""));
    MainWindow window(std::make_unique<QtUserDialogs>());
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    bool completer_shown = false;
    bool dialog_closed = false;
    AnswerNextDialog([&](QDialog* dialog) {
      auto* files = qobject_cast<QFileDialog*>(dialog);
      if (files == nullptr) return;
      files->setDirectory(folder.Path(""));
      files->activateWindow();
      if (!QTest::qWaitForWindowActive(files)) return;
      if (!WaitUntilFolderRead(files, QDir::cleanPath(folder.Path("")))) return;
      auto* name = files->findChild<QLineEdit*>("fileNameEdit");
      name->setFocus();
      QTest::keyClicks(name, "pic");
      completer_shown = QTest::qWaitFor(
          [] { return QApplication::activePopupWidget() != nullptr; }, kFolderReadTimeoutMs);
      if (!completer_shown) return;
      QWidget* completer = QApplication::activePopupWidget();
      QTest::keyClick(completer->windowHandle(), Qt::Key_Down);
      // The key as the window system brings it, to the window that has the
      // keyboard: the completer over the dialog.
      QTest::keyClick(completer->windowHandle(), Qt::Key(key));
      // Enter takes the completion into the name field, a second Enter
      // confirms; Esc closes the completer, a second Esc the dialog.
      if (files->isVisible()) QTest::keyClick(files->windowHandle(), Qt::Key(key));
      dialog_closed = !files->isVisible();
    });
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    QVERIFY(completer_shown);
    QVERIFY(dialog_closed);
    QVERIFY(!window.isFullScreen());
    // The code-table command follows whether a file is current.
    QCOMPARE(window.findChild<QAction*>(QStringLiteral("showCodeTable"))->isEnabled(), opened);
    if (opened)
      QVERIFY(window.findChild<StatusPanels*>(QStringLiteral("statusBar"))
                  ->panelText(commands::Panel::kFileName)
                  .startsWith("pic"));
  }

  // The full name of a file in the dialog's own folder, typed as a user
  // types it, enables «Открыть», and Enter opens the file. The folders the
  // name passes through once stayed selected beside the file: «Открыть»
  // was disabled, or Enter went into one of them.
  void typedFullNameOpensInEveryFolder_data() {
    QTest::addColumn<QString>("folder_name");
    QTest::newRow("one letter") << "g";
    QTest::newRow("two letters") << "gg";
  }
  void typedFullNameOpensInEveryFolder() {
    QFETCH(QString, folder_name);
    test_support::TestFolder folder;
    QVERIFY(QDir(folder.path()).mkdir(folder_name));
    const QString picture = folder.WritePicture(folder_name + "/a2.bmp", QSize(30, 20), "BMP");
    QDir::setCurrent(folder.Path(folder_name));
    MainWindow window(std::make_unique<QtUserDialogs>());
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    bool enabled = false;
    AnswerNextDialog([&](QDialog* dialog) {
      auto* files = qobject_cast<QFileDialog*>(dialog);
      if (files == nullptr) return;
      files->activateWindow();
      if (!QTest::qWaitForWindowActive(files)) return;
      auto* name = files->findChild<QLineEdit*>("fileNameEdit");
      const auto* buttons = files->findChild<QDialogButtonBox*>("buttonBox");
      const QPushButton* open = buttons->button(QDialogButtonBox::Open);
      name->setFocus();
      QTest::keyClicks(name, picture);
      // The dialog weighs the name again once the folder has been read.
      enabled = QTest::qWaitFor([&] { return open->isEnabled(); }, kFolderReadTimeoutMs);
      QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    QVERIFY(enabled);
    QVERIFY(window.findChild<QAction*>(QStringLiteral("showCodeTable"))->isEnabled());
    QCOMPARE(window.findChild<StatusPanels*>(QStringLiteral("statusBar"))
                 ->panelText(commands::Panel::kFileName),
             QString("a2.bmp"));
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
      files->selectNameFilter(openDialogFilters().at(kArchivesFilter - 1));
      files->findChild<QLineEdit*>("fileNameEdit")->setText("typed.huf");
      QMetaObject::invokeMethod(files, "accept");
    });
    const std::optional<OpenChoice> choice = dialogs.chooseFileToOpen(nullptr, kImagesFilter);
    QVERIFY(choice.has_value());
    QCOMPARE(choice->path, name);
    QCOMPARE(choice->filter_index, kArchivesFilter);
    QCOMPARE(shown, QStringList({"Images (*.bmp;*.jpg)", "Arhivs (*.huf)", "All (*.*)"}));
  }
};

}  // namespace vorsel::ui

QTEST_MAIN(vorsel::ui::RealDialogsTest)
#include "real_dialogs_test.moc"
