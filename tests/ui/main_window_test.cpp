// The main window driven offscreen: start-up state, the command table and its
// keys, the openers, drops, next file, close, and the two questions.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QUrl>
#include <memory>

#include <unistd.h>

#include "scripted_dialogs.h"
#include "test_files.h"
#include "ui/about_box.h"
#include "ui/file_messages.h"
#include "ui/fonts.h"
#include "ui/gauge.h"
#include "ui/help_window.h"
#include "ui/main_window.h"
#include "ui/picture/image_view.h"
#include "ui/status_panels.h"

namespace vorsel::ui {

// The user "nobody", whom only the permissions for others let in.
constexpr uid_t kNobody = 65534;

class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TForm1> form_;
  ScriptedDialogs* dialogs_ = nullptr;  // owned by form_
  std::unique_ptr<TestFolder> folder_;
  QString start_directory_;

  StatusPanels& panels() { return *form_->StatusBar1(); }
  void ShowAndActivate() {
    form_->show();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }
  QStringList ShownKinds() const {
    QStringList kinds;
    for (const ShownBox& box : dialogs_->shown) kinds.append(box.kind);
    return kinds;
  }
  void Drop(const QStringList& names) {
    form_->RunReportingErrors([&] { form_->WMDropFiles(names); });
  }
  // Drags `names` onto the window as a file manager would; true when the
  // window accepted the drag.
  bool DragAndDrop(const QStringList& names) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& name : names) urls.append(QUrl::fromLocalFile(name));
    data.setUrls(urls);
    const QPoint at = form_->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form_.get(), &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form_.get(), &drop);
    return true;
  }

 private slots:
  void initTestCase() {
    InstallFontSubstitutes();
    start_directory_ = QDir::currentPath();
  }
  void init() {
    auto dialogs = std::make_unique<ScriptedDialogs>();
    dialogs_ = dialogs.get();
    form_ = std::make_unique<TForm1>(std::move(dialogs));
    folder_ = std::make_unique<TestFolder>();
  }
  void cleanup() {
    form_.reset();
    QDir::setCurrent(start_directory_);
    QLocale::setDefault(QLocale::c());
  }

  void startUpState() {
    ShowAndActivate();
    QCOMPARE(form_->windowTitle(), QString("Архиватор кодами Хаффмана"));
    const QSize screen = QGuiApplication::primaryScreen()->size();
    QCOMPARE(form_->size(), screen - QSize(90, 100));
    QCOMPARE(form_->pos(), QPoint(45, 50));  // centred on the screen
    QCOMPARE(form_->ClientArea()->palette().color(QPalette::Window), QColor(Qt::black));

    const int widths[] = {200, 100, 110, 170};
    const char* const texts[] = {"Название файла", "Файл: 0 B", "Архив: 0 B",
                                 "Время архивации: 0 сек.", "Степень сжатия: 100 %"};
    for (int i = 0; i < StatusPanels::kPanelCount; ++i) {
      QCOMPARE(panels().PanelText(i), QString(texts[i]));
      if (i < 4) QCOMPARE(panels().PanelWidth(i), widths[i]);
    }
    QVERIFY(panels().PanelWidth(4) > 0);
    QCOMPARE(form_->ToolBar2()->height(), 30);
    QCOMPARE(panels().geometry().top(), 30);
    QCOMPARE(panels().height(), 17);

    QVERIFY(!form_->Image1()->isVisible());
    QVERIFY(!form_->RichEdit1()->isVisible());
    QVERIFY(!form_->Gauge1()->isVisible());
    QVERIFY(!form_->AboutBox()->isVisible());
    QCOMPARE(form_->Gauge1()->parentWidget(), form_->StatusBar1());
    QCOMPARE(form_->Gauge1()->geometry(), QRect(0, 2, form_->ClientArea()->width(), 15));
    QCOMPARE(form_->Gauge1()->MaxValue(), 0);
    QCOMPARE(form_->Gauge1()->Percent(), 0);
    QVERIFY(form_->Label2()->text().isEmpty());
    QCOMPARE(QFontInfo(form_->Label2()->font()).family(), QString("Liberation Serif"));
    QVERIFY(!form_->IsFullScreen());
    QVERIFY(!form_->IsFitToWindow());
    QVERIFY(!form_->current_file().FileIsOpen());
    QVERIFY(!form_->browse_search().BrowseIsActive());
  }

  void panelsShowTheirWholeTexts() {
    ShowAndActivate();
    form_->resize(1190, 700);  // the window on a screen 1280 pixels wide
    const QStringList texts = {"очень-длинное-имя-файла-с-подробностями.txt", "Исходник: 58.72 kB",
                               "Архив: 123456 kB", "Время декомпрессии: 0.001234 сек.",
                               "Степень сжатия: 100 %"};
    for (int i = 0; i < StatusPanels::kPanelCount; ++i) panels().SetPanelText(i, texts[i]);
    form_->ClientArea()->layout()->activate();
    const QList<QLabel*> labels = panels().findChildren<QLabel*>();
    QCOMPARE(labels.size(), StatusPanels::kPanelCount);
    for (const QLabel* label : labels) {
      const int needed = label->fontMetrics().horizontalAdvance(label->text()) +
                         2 * label->frameWidth() + label->indent();
      QVERIFY2(label->width() >= needed, qPrintable(label->text()));
      QCOMPARE(label->toolTip(), label->text());
    }
    // A short text again: the panel keeps its own width.
    panels().SetPanelText(1, "Файл: 1 kB");
    form_->ClientArea()->layout()->activate();
    QCOMPARE(panels().PanelWidth(1), 100);
  }

  void gaugeFollowsTheClientWidth() {
    ShowAndActivate();
    form_->resize(form_->width() - 100, form_->height());
    QCOMPARE(form_->Gauge1()->width(), form_->ClientArea()->width());
  }

  void mainMenuHoldsEveryCommandWithItsKey() {
    QStringList titles;
    QStringList entries;
    for (QAction* top : form_->menuBar()->actions()) {
      titles.append(top->text());
      for (QAction* entry : top->menu()->actions()) {
        if (entry->isSeparator()) {
          entries.append("-");
        } else {
          entries.append(entry->text() + " [" +
                         entry->shortcut().toString(QKeySequence::PortableText) + "]");
        }
      }
    }
    QCOMPARE(titles, QStringList({"Файл", "Просмотр", "Размер", "Пуск", "Помощь"}));
    QCOMPARE(entries, QStringList({
                          "Открыть [Ctrl+O]",
                          "Закрыть [Ctrl+C]",
                          "-",
                          "Выйти [Alt+X]",
                          "Следующий файл [Space]",
                          "Во весь экран [Enter]",
                          "-",
                          "Картинку вниз [Up]",
                          "Картинку вверх [Down]",
                          "Картинку вправо [Left]",
                          "Картинку влево [Right]",
                          "Цвет окна\tCtrl+C []",
                          "Увеличить []",
                          "Уменьшить []",
                          "по форме [Ctrl+N]",
                          "Кодировать [F9]",
                          "Декодировать [F10]",
                          "Помощь [F1]",
                          "О программе [Ctrl+F1]",
                      }));
    QVERIFY(
        form_->Action(CommandId::kFullScreen)->shortcuts().contains(QKeySequence(Qt::Key_Escape)));
    QVERIFY(form_->Action(CommandId::kClose)->icon().isNull());
    QVERIFY(form_->Action(CommandId::kWindowColour)->icon().isNull());
    QVERIFY(!form_->Action(CommandId::kOpen)->icon().isNull());
  }

  void toolBarAndContextMenuRepeatCommands() {
    QStringList hints;
    for (QAction* action : form_->ToolBar2()->actions()) {
      if (!action->toolTip().isEmpty() &&
          form_->ToolBar2()->widgetForAction(action)->inherits("QToolButton")) {
        hints.append(form_->ToolBar2()->widgetForAction(action)->objectName() + ": " +
                     action->toolTip());
      }
    }
    QCOMPARE(hints,
             QStringList({"ToolButton2: Открыть файл для кодир./декодир.",
                          "ToolButton3: Открыть следующий файл", "ToolButton1: Во весь экран",
                          "ToolButton5: Закодировать", "ToolButton6: Декодировать",
                          "ToolButton8: Помощь", "ToolButton7: Выход"}));
    QStringList popup;
    for (QAction* entry : form_->PopupMenu1()->actions()) {
      QVERIFY(entry->shortcut().isEmpty());
      QVERIFY(entry->icon().isNull());
      popup.append(entry->text());
    }
    QCOMPARE(popup,
             QStringList({"Открыть", "Кодировать", "Декодировать", "Картинку по форме", "Выход"}));
    // The context entry follows the check mark of "по форме".
    QAction* fit_entry = form_->PopupMenu1()->actions().at(3);
    fit_entry->trigger();
    QVERIFY(form_->IsFitToWindow());
    QVERIFY(form_->Action(CommandId::kFitToWindow)->isChecked());
    QVERIFY(fit_entry->isChecked());
    form_->Action(CommandId::kFitToWindow)->trigger();
    QVERIFY(!fit_entry->isChecked());
    QVERIFY(!form_->IsFitToWindow());
  }

  void ctrlCClosesAndNeverChoosesTheColour() {
    ShowAndActivate();
    Drop({folder_->WriteSized("a.dat", 500)});
    QVERIFY(form_->current_file().FileIsOpen());
    QTest::keyClick(form_.get(), Qt::Key_C, Qt::ControlModifier);
    QVERIFY(!form_->current_file().FileIsOpen());
    QCOMPARE(dialogs_->colour_dialogs, 0);
  }

  void escAndEnterSwitchFullScreen() {
    ShowAndActivate();
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
      const bool before = form_->IsFullScreen();
      QTest::keyClick(form_.get(), key);
      QCOMPARE(form_->IsFullScreen(), !before);
    }
  }

  void previewLetsTheWindowKeysThrough() {
    const QString first = folder_->Write("a.txt", QByteArray(200, 'a'));
    folder_->Write("b.txt", QByteArray(200, 'b'));
    Drop({first});
    ShowAndActivate();
    QVERIFY(form_->RichEdit1()->isVisible());
    form_->RichEdit1()->setFocus();
    QTRY_VERIFY(form_->RichEdit1()->hasFocus());
    QTest::keyClick(form_->RichEdit1(), Qt::Key_Space);
    QCOMPARE(panels().PanelText(0), QString("b.txt"));
    QCOMPARE(form_->RichEdit1()->toPlainText(), QString(200, 'b'));
    QTest::keyClick(form_->RichEdit1(), Qt::Key_Return);
    QVERIFY(form_->IsFullScreen());
    QTest::keyClick(form_->RichEdit1(), Qt::Key_C, Qt::ControlModifier);
    QVERIFY(!form_->current_file().FileIsOpen());
    QCOMPARE(form_->RichEdit1()->toPlainText(), QString(200, 'b'));
  }

  void keysWorkWhileTheAboutBoxIsActive() {
    ShowAndActivate();
    folder_->WriteSized("b.dat", 500);
    Drop({folder_->WriteSized("a.dat", 500)});
    form_->About1Click();
    QVERIFY(QTest::qWaitForWindowActive(form_->AboutBox()));
    // The box's own button, which may hold the focus, must not take Space.
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused != nullptr ? focused : form_->AboutBox(), Qt::Key_Space);
    QCOMPARE(panels().PanelText(0), QString("b.dat"));
    QVERIFY(form_->AboutBox()->isVisible());
    QTest::keyClick(form_->AboutBox(), Qt::Key_C, Qt::ControlModifier);
    QVERIFY(!form_->current_file().FileIsOpen());
  }

  // The help window is no dialog, but its keys are its own: Space and the
  // arrows scroll the page, Enter and Ctrl+C belong to the text.
  void helpWindowKeepsTheWindowKeys() {
    ShowAndActivate();
    folder_->WriteSized("b.dat", 500);
    Drop({folder_->WriteSized("a.dat", 500)});
    form_->ToolButton8Click();
    QVERIFY(QTest::qWaitForWindowActive(form_->Help()));
    for (const QKeyCombination key :
         {QKeyCombination(Qt::Key_Space), QKeyCombination(Qt::Key_Return),
          QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::Key_Up),
          QKeyCombination(Qt::ControlModifier, Qt::Key_C)}) {
      QTest::keyClick(form_->Help()->windowHandle(), key.key(), key.keyboardModifiers());
    }
    QCOMPARE(panels().PanelText(0), QString("a.dat"));
    QVERIFY(form_->current_file().FileIsOpen());
    QVERIFY(!form_->IsFullScreen());
  }

  void keypadZoomOnlyWithoutFocusedChild() {
    Drop({folder_->WritePicture("p.bmp", QSize(100, 50), "BMP")});
    ShowAndActivate();
    QCOMPARE(form_->Image1()->size(), QSize(100, 50));
    QTest::keyClick(form_.get(), Qt::Key_Plus);  // the main keyboard's + does not zoom
    QCOMPARE(form_->Image1()->size(), QSize(100, 50));
    QTest::keyClick(form_.get(), Qt::Key_Minus, Qt::KeypadModifier);
    QCOMPARE(form_->Image1()->size(), QSize(90, 45));
  }

  // The text preview, hidden again, must not keep the keys from the window.
  void keypadZoomWorksAfterATextWasShown() {
    const QString picture = folder_->WritePicture("p.bmp", QSize(100, 50), "BMP");
    const QString text = folder_->Write("t.txt", QByteArray(200, 't'));
    ShowAndActivate();
    Drop({picture});
    QTest::keyClick(form_.get(), Qt::Key_Plus, Qt::KeypadModifier);
    const QSize zoomed = form_->Image1()->size();
    QVERIFY(zoomed.width() > 100);
    Drop({text});
    QVERIFY(form_->RichEdit1()->isVisible());
    // A click into the text, or the window's activation, focuses it.
    form_->RichEdit1()->setFocus();
    QTRY_VERIFY(form_->RichEdit1()->hasFocus());
    Drop({picture});
    QVERIFY(!form_->RichEdit1()->isVisible());
    QCOMPARE(form_->Image1()->size(), QSize(100, 50));
    QTest::keyClick(form_.get(), Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(form_->Image1()->size(), zoomed);
  }

  void opensEachKindOfFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<QString>("preview");
    QTest::addColumn<bool>("preview_bold");
    const QByteArray russian = "Привет, мир! Это текст для проверки.";
    QStringEncoder to_1251("windows-1251");
    const QByteArray cp1251 = to_1251.encode(QString::fromUtf8(russian));
    QTest::newRow("utf-8 text") << "utf8.txt" << russian << false << QString::fromUtf8(russian)
                                << false;
    QTest::newRow("windows-1251 text")
        << "cp1251.TXT" << cp1251 << false << QString::fromUtf8(russian) << false;
    QTest::newRow("rich text") << "rich.txt"
                               << QByteArray(
                                      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\b Bold\\b0  "
                                      "plain\\par}")
                               << false << QString("Bold plain") << true;
    QTest::newRow("text of another spelling")
        << "Notes.Txt" << russian << false << QString() << false;
    QTest::newRow("picture of another spelling")
        << "photo.Jpg" << QByteArray(200, 'x') << false << QString() << false;
  }
  void opensEachKindOfFile() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, preview);
    QFETCH(bool, preview_bold);
    ShowAndActivate();
    Drop({folder_->Write(name, bytes)});
    QVERIFY2(ShownKinds().filter("error").isEmpty(), qPrintable(ShownKinds().join(",")));
    QVERIFY(form_->current_file().FileIsOpen());
    QCOMPARE(panels().PanelText(0), name);
    QVERIFY(!form_->Image1()->isVisible());
    QCOMPARE(form_->RichEdit1()->isVisible(), !preview.isEmpty());
    if (preview.isEmpty()) return;
    QCOMPARE(form_->RichEdit1()->toPlainText().trimmed(), preview);
    QTextCursor cursor(form_->RichEdit1()->document());
    cursor.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(cursor.charFormat().fontWeight() >= QFont::Bold, preview_bold);
  }

  void opensPictures_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("bmp") << "picture.bmp" << QByteArray("BMP");
    QTest::newRow("jpg") << "PHOTO.JPG" << QByteArray("JPEG");
  }
  void opensPictures() {
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    ShowAndActivate();
    form_->resize(800, 600 + form_->menuBar()->height());
    QCOMPARE(form_->ClientArea()->size(), QSize(800, 600));
    Drop({folder_->WritePicture(name, QSize(200, 100), format.constData())});
    QVERIFY2(dialogs_->shown.isEmpty(), qPrintable(ShownKinds().join(",")));
    QVERIFY(form_->Image1()->isVisible());
    QVERIFY(!form_->RichEdit1()->isVisible());
    QCOMPARE(form_->Image1()->geometry(), QRect(300, 273, 200, 100));
    QCOMPARE(panels().PanelText(0), name);
    QVERIFY(form_->current_file().FileIsOpen());
    QCOMPARE(form_->current_file().SourceSize(), QFileInfo(folder_->Path(name)).size());
  }

  void pictureAsWideAsTheClientGrowsTheWindow_data() {
    QTest::addColumn<int>("extra_width");
    QTest::addColumn<bool>("left_at_zero");
    // The grown window runs the centring again, nested: a picture narrower
    // than the grown client area is centred in it.
    QTest::newRow("as wide as the client") << 0 << false;
    QTest::newRow("wider than the screen") << 200 << true;
  }
  void pictureAsWideAsTheClientGrowsTheWindow() {
    QFETCH(int, extra_width);
    QFETCH(bool, left_at_zero);
    ShowAndActivate();
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const int picture_width = form_->ClientArea()->width() + extra_width;
    Drop({folder_->WritePicture("wide.bmp", QSize(picture_width, 50), "BMP")});
    QCOMPARE(form_->frameGeometry().width(), screen.width());
    QCOMPARE(form_->x(), 0);
    const int centred = (form_->ClientArea()->width() - picture_width) / 2;
    QCOMPARE(form_->Image1()->x(), left_at_zero ? 0 : centred);
    QCOMPARE(form_->height(), screen.height() - 100);  // not as tall: the height stays
  }

  void pictureAsTallAsTheClientGoesUnderTheStatusBar() {
    ShowAndActivate();
    const QSize screen = QGuiApplication::primaryScreen()->size();
    Drop({folder_->WritePicture("tall.bmp", QSize(50, screen.height() + 100), "BMP")});
    QCOMPARE(form_->frameGeometry().height(), screen.height());
    QCOMPARE(form_->y(), 0);
    QCOMPARE(form_->Image1()->y(), 48);
  }

  void brokenPictureShowsTheErrorBox() {
    Drop({folder_->Write("broken.jpg", QByteArray(300, 'x'))});
    QCOMPARE(ShownKinds(), QStringList({"error box"}));
    QVERIFY(dialogs_->shown[0].text.contains("broken.jpg"));
    QVERIFY(!form_->current_file().FileIsOpen());
  }

  void readOnlyFileIsRefused() {
    const QString name = folder_->Write("locked.txt", QByteArray(500, 'r'));
    QFile::setPermissions(name, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    Drop({name});
    QCOMPARE(ShownKinds(), QStringList({"information"}));
    QCOMPARE(dialogs_->shown[0].text, ReadOnlyMessage(name));
    QVERIFY(!form_->current_file().FileIsOpen());
    QVERIFY(form_->RichEdit1()->isVisibleTo(form_.get()));  // the text is still previewed
    QCOMPARE(panels().PanelText(0), QString("Название файла"));
  }

  void unreadableFileIsNotCalledReadOnly_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("picture") << "locked.bmp";
    QTest::newRow("text") << "locked.txt";
    QTest::newRow("other") << "locked.dat";
  }
  void unreadableFileIsNotCalledReadOnly() {
    QFETCH(QString, name);
    const QString path = folder_->Write(name, QByteArray(500, 'r'));
    // Root reads every file: the test then looks as another user would.
    QFile::setPermissions(folder_->Path(""), QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner | QFile::ReadGroup |
                                                 QFile::ExeGroup | QFile::ReadOther |
                                                 QFile::ExeOther);
    QFile::setPermissions(path, QFile::WriteOwner);
    const bool as_root = geteuid() == 0;
    // Both the real and the effective user: access() asks for the real one.
    // The saved one lets the test become root again.
    if (as_root) QVERIFY(setresuid(kNobody, kNobody, 0) == 0);
    Drop({path});
    if (as_root) QVERIFY(setresuid(0, 0, 0) == 0);
    QCOMPARE(ShownKinds(), QStringList({"error box"}));
    QCOMPARE(dialogs_->shown[0].text, UnreadableMessage(path));
    QVERIFY(!form_->current_file().FileIsOpen());
  }

  void smallFilesAreWarnedAbout_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("warned");
    QTest::newRow("100 bytes") << qint64{100} << true;
    QTest::newRow("101 bytes") << qint64{101} << false;
  }
  void smallFilesAreWarnedAbout() {
    QFETCH(qint64, size);
    QFETCH(bool, warned);
    Drop({folder_->WriteSized("small.dat", size)});
    QCOMPARE(ShownKinds(), warned ? QStringList({"information"}) : QStringList());
    if (warned) QCOMPARE(dialogs_->shown[0].text, QString("Файл слишком мал для сжатия!"));
    QVERIFY(form_->current_file().FileIsOpen());
  }

  void panelsUseTheLocaleDecimalSeparator() {
    QLocale::setDefault(QLocale(QLocale::Russian));
    panels().SetPanelText(2, "Архив: 7 kB");
    Drop({folder_->WriteSized("sized.dat", 123456)});
    const QStringList expected = {"sized.dat", "Файл: 120,5 kB", "Архив: 0 kB",
                                  "Время архивации: 0 сек.", "Степень сжатия: 100 %"};
    for (int i = 0; i < StatusPanels::kPanelCount; ++i)
      QCOMPARE(panels().PanelText(i), expected[i]);
  }

  void openCommandRemembersTheFilterEntry() {
    const QString picture = folder_->WritePicture("shot.bmp", QSize(20, 20), "BMP");
    dialogs_->open_choice = OpenChoice{picture, kArchivesFilter};
    form_->ToolButton2Click();
    QCOMPARE(dialogs_->asked_filter_index, kImagesFilter);
    QVERIFY(!form_->Image1()->isVisibleTo(form_.get()));  // entry 2 opens anything as another file
    QVERIFY(form_->current_file().FileIsOpen());
    QCOMPARE(QDir::currentPath(), QFileInfo(picture).absolutePath());
    QVERIFY(form_->browse_search().BrowseIsActive());

    dialogs_->open_choice = OpenChoice{picture, kAllFilesFilter};
    form_->ToolButton2Click();
    QCOMPARE(dialogs_->asked_filter_index, kArchivesFilter);
    QVERIFY(form_->Image1()->isVisibleTo(form_.get()));
  }

  void openCommandNamesAMissingFile() {
    const QString missing = folder_->Path("missing.bmp");
    dialogs_->open_choice = OpenChoice{missing, kImagesFilter};
    form_->ToolButton2Click();
    QCOMPARE(ShownKinds(), QStringList({"error box"}));
    QCOMPARE(dialogs_->shown[0].text, MissingFileMessage(missing));
    QVERIFY(!form_->current_file().FileIsOpen());
    QVERIFY(!form_->browse_search().BrowseIsActive());
  }

  void cancelledOpenOnlyResizesThePicture() {
    dialogs_->open_choice.reset();
    form_->Image1()->SetAutoSize(false);
    form_->ToolButton2Click();
    QCOMPARE(form_->Image1()->size(), QSize(10, 10));
    QVERIFY(dialogs_->shown.isEmpty());
  }

  void dropOfThreeFilesLeavesTheLastCurrent() {
    QStringList names;
    for (const char* name : {"one.dat", "two.dat", "three.dat"}) {
      names.append(folder_->WriteSized(name, 300));
    }
    QVERIFY(DragAndDrop(names));
    QCOMPARE(panels().PanelText(0), QString("three.dat"));
    QVERIFY(form_->current_file().FileIsOpen());
    QCOMPARE(form_->current_file().SourceSize(), 300);
    QCOMPARE(form_->CurrentExt(), QString(".dat"));
  }

  // A source told "moved" may delete its files: every drop is a copy.
  void dropsAreCopiesWhateverTheSourceProposes_data() {
    QTest::addColumn<int>("possible");
    QTest::addColumn<int>("proposed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("move proposed")
        << int{Qt::CopyAction | Qt::MoveAction} << int{Qt::MoveAction} << true;
    QTest::newRow("link proposed")
        << int{Qt::CopyAction | Qt::LinkAction} << int{Qt::LinkAction} << true;
    QTest::newRow("only move possible") << int{Qt::MoveAction} << int{Qt::MoveAction} << false;
  }
  void dropsAreCopiesWhateverTheSourceProposes() {
    QFETCH(int, possible);
    QFETCH(int, proposed);
    QFETCH(bool, accepted);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(folder_->WriteSized("dropped.dat", 300))});
    const QPoint at = form_->rect().center();
    const auto actions = Qt::DropActions(possible);
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    enter.setDropAction(Qt::DropAction(proposed));
    QApplication::sendEvent(form_.get(), &enter);
    QCOMPARE(enter.isAccepted(), accepted);
    if (!accepted) return;
    QCOMPARE(enter.dropAction(), Qt::CopyAction);
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    move.setDropAction(Qt::DropAction(proposed));
    QApplication::sendEvent(form_.get(), &move);
    QCOMPARE(move.dropAction(), Qt::CopyAction);
    QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(Qt::DropAction(proposed));
    QApplication::sendEvent(form_.get(), &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(drop.dropAction(), Qt::CopyAction);
    QCOMPARE(panels().PanelText(0), QString("dropped.dat"));
  }

  void nextFileStepsInNaturalOrderAndWraps() {
    folder_->WritePicture("img2.jpg", QSize(10, 10), "JPEG");
    folder_->WritePicture("img10.jpg", QSize(10, 10), "JPEG");
    folder_->Write("img3.txt", QByteArray(200, 't'));
    QDir(folder_->Path("")).mkdir("img5.jpg");  // a folder: skipped
    Drop({folder_->WritePicture("img1.JPG", QSize(10, 10), "JPEG")});
    QStringList visited;
    for (int step = 0; step < 3; ++step) {
      form_->ToolButton3Click();
      visited.append(panels().PanelText(0));
    }
    QCOMPARE(visited, QStringList({"img2.jpg", "img10.jpg", "img1.JPG"}));
    QVERIFY(ShownKinds().filter("error").isEmpty());
  }

  void closeCommandLeavesPreviewAndPanels() {
    folder_->Write("other.txt", QByteArray(200, 'o'));
    Drop({folder_->Write("kept.txt", QByteArray(200, 'k'))});
    const QString size_text = panels().PanelText(1);
    form_->N4Click();
    QVERIFY(!form_->current_file().FileIsOpen());
    QVERIFY(!form_->browse_search().BrowseIsActive());
    QVERIFY(!form_->Image1()->isVisibleTo(form_.get()));
    QVERIFY(form_->RichEdit1()->isVisibleTo(form_.get()));
    QCOMPARE(form_->RichEdit1()->toPlainText(), QString(200, 'k'));
    QCOMPARE(panels().PanelText(0), QString("kept.txt"));
    QCOMPARE(panels().PanelText(1), size_text);
    form_->ToolButton3Click();  // no search: nothing happens
    QCOMPARE(panels().PanelText(0), QString("kept.txt"));
  }

  void runInProgressRefusesTheDisturbingCommands() {
    form_->SetRunInProgress(true);
    for (const CommandId id : {CommandId::kCompress, CommandId::kDecompress, CommandId::kOpen,
                               CommandId::kNextFile, CommandId::kClose}) {
      QVERIFY(!form_->Action(id)->isEnabled());
    }
    QVERIFY(form_->Action(CommandId::kExit)->isEnabled());
    QVERIFY(!DragAndDrop({folder_->WriteSized("dropped.dat", 300)}));
    QVERIFY(!form_->current_file().FileIsOpen());
    form_->SetRunInProgress(false);
    QVERIFY(form_->Action(CommandId::kOpen)->isEnabled());
  }

  void exitQuestion_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK ends") << true;
    QTest::newRow("Cancel stays") << false;
  }
  void exitQuestion() {
    QFETCH(bool, ok);
    QSignalSpy ended(form_.get(), &TForm1::EndRequested);
    dialogs_->answer_ok = ok;
    form_->ToolButton7Click();
    QCOMPARE(dialogs_->shown.size(), 1);
    QCOMPARE(dialogs_->shown[0].caption, QString("8-o"));
    QCOMPARE(dialogs_->shown[0].text, QString("Закрыть приложение?"));
    QCOMPARE(ended.count(), ok ? 1 : 0);
  }

  void closeQuestion_data() { exitQuestion_data(); }
  void closeQuestion() {
    QFETCH(bool, ok);
    ShowAndActivate();
    QSignalSpy ended(form_.get(), &TForm1::EndRequested);
    dialogs_->answer_ok = ok;
    form_->close();
    QCOMPARE(dialogs_->shown.size(), 1);
    QCOMPARE(dialogs_->shown[0].caption, QString("Подтверждение."));
    QCOMPARE(dialogs_->shown[0].text, QString("Закрыть приложение?"));
    QCOMPARE(form_->isVisible(), !ok);
    QCOMPARE(ended.count(), ok ? 1 : 0);
  }

  void windowColour() {
    dialogs_->colour_choice = QColor(Qt::darkGreen);
    form_->N3Click();
    QCOMPARE(form_->ClientArea()->palette().color(QPalette::Window), QColor(Qt::darkGreen));
    dialogs_->colour_choice.reset();
    form_->N3Click();
    QCOMPARE(form_->ClientArea()->palette().color(QPalette::Window), QColor(Qt::darkGreen));
    QCOMPARE(dialogs_->colour_dialogs, 2);
  }

  void aboutBoxIsNotModalAndHides() {
    ShowAndActivate();
    form_->About1Click();
    QVERIFY(form_->AboutBox()->isVisible());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(form_->AboutBox()->windowTitle(), QString(32, ' ') + "..::О программе::..");
    QCOMPARE(form_->AboutBox()->size(), QSize(298, 213));
    auto* ok = form_->AboutBox()->findChild<QPushButton*>("SpeedButton1");
    QVERIFY(ok != nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!form_->AboutBox()->isVisible());
    form_->About1Click();
    form_->AboutBox()->close();
    QVERIFY(!form_->AboutBox()->isVisible());
    form_->About1Click();
    QVERIFY(form_->AboutBox()->isVisible());
  }

  void aboutBoxContents_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");  // an empty size: only the position is fixed
    QTest::addColumn<QString>("text");
    QTest::newRow("panel") << "Panel1" << QRect(8, 8, 281, 169) << QString();
    QTest::newRow("name") << "ProductName" << QRect(108, 16, 0, 0)
                          << QString("Название: \"Vorsel\". ");
    QTest::newRow("version") << "Version" << QRect(108, 40, 0, 0) << QString("Версия: 2.3.");
    QTest::newRow("comments") << "Comments" << QRect(8, 100, 265, 26)
                              << QString("Назначение: архивация файлов кодами Хаффмана.");
    QTest::newRow("date") << "Label1" << QRect(118, 145, 0, 0) << QString("09 . 05 . 05 .");
    QTest::newRow("OK") << "SpeedButton1" << QRect(112, 184, 73, 22) << QString("OK");
  }
  void aboutBoxContents() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    const auto* part = form_->AboutBox()->findChild<QWidget*>(name);
    QVERIFY(part != nullptr);
    QCOMPARE(part->pos(), place.topLeft());
    if (!place.size().isEmpty()) QCOMPARE(part->size(), place.size());
    if (const auto* label = qobject_cast<const QLabel*>(part)) QCOMPARE(label->text(), text);
    if (const auto* button = qobject_cast<const QPushButton*>(part)) {
      QCOMPARE(button->text(), text);
      QVERIFY(button->isFlat());
      QVERIFY(button->font().bold());
    }
    if (name == "Panel1") {
      // A lowered outer and a raised inner bevel: an etched groove.
      const auto* panel = qobject_cast<const QFrame*>(part);
      QVERIFY(panel != nullptr);
      QCOMPARE(panel->frameShape(), QFrame::Box);
      QCOMPARE(panel->frameShadow(), QFrame::Sunken);
    }
  }

  void helpOpensOurPageAndKeepsTheDirectory() {
    QDir::setCurrent(folder_->Path(""));
    const QString before = QDir::currentPath();
    ShowAndActivate();
    form_->ToolButton8Click();
    QVERIFY(form_->Help()->isVisible());
    // Over the main window, not in a corner of the screen.
    QVERIFY((form_->Help()->geometry().center() - form_->geometry().center()).manhattanLength() <=
            4);
    QVERIFY(form_->Help()->PageText().contains("Кодировать"));
    QVERIFY(form_->Help()->PageText().contains("F9"));
    QCOMPARE(QDir::currentPath(), before);
  }
};

}  // namespace vorsel::ui

QTEST_MAIN(vorsel::ui::MainWindowTest)
#include "main_window_test.moc"
