// The main window driven offscreen: start-up state, the command table and its
// keys, the openers, drops, next file, close, and the two questions.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHelpEvent>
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
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "commands/number_format.h"
#include "ui/about_box.h"
#include "ui/fonts.h"
#include "ui/gauge.h"
#include "ui/help_window.h"
#include "ui/main_window.h"
#include "ui/picture/image_view.h"
#include "ui/state/file_messages.h"
#include "ui/status_line.h"
#include "ui/status_panels.h"
#include "ui/text/charset_encoder.h"
#include "window_test.h"

namespace vorsel::ui {

using commands::Panel;

#ifndef _WIN32
// The user "nobody", whom only the permissions for others let in.
constexpr uid_t kNobody = 65534;
#endif

// Each test function, and each row of its data, gets a window of its own between init() and
// cleanup(). Tests act on it through drops, keys and commands, script the answers to its questions
// in dialogs_, and then read the recorded messages from dialogs_->shown. Files are made in
// folder_, so the rows do not meet each other's files through the window.
class MainWindowTest : public test_support::WindowTest {
  Q_OBJECT

  // The panels' least widths, in the order of Panel; the last one takes the
  // rest of the bar.
  static constexpr int kLeastWidths[] = {200, 100, 110, 170};

  // The width that a panel's whole text needs in the panel's font: more than
  // its least width where the fonts are wider (wine's are).
  static int TextWidth(const QLabel* label) {
    // The fraction is rounded up, then frame and indent are added on both sides. Letters 96.3 wide
    // in a label with frame 1 and indent 2 need 97 + 2 * 3 = 103 pixels.
    const qreal letters = QFontMetricsF(label->font()).horizontalAdvance(label->text());
    return static_cast<int>(std::ceil(letters)) + 2 * (label->frameWidth() + label->indent());
  }
  // A panel's own width: its least width, or its text's where that is more.
  static int OwnWidth(const QLabel* label, Panel panel) {
    const auto i = static_cast<std::size_t>(panel);
    // The table has four entries for five panels. An index past its end counts as a least width of
    // 0, so the last panel is measured by its text alone.
    return std::max(i < std::size(kLeastWidths) ? kLeastWidths[i] : 0, TextWidth(label));
  }
  // Callers index this list by Panel. That holds as long as the labels are created in the order of
  // Panel and the bar has no other QLabel below it.
  QList<QLabel*> PanelLabels() const { return Panels()->findChildren<QLabel*>(); }

  // The window on a screen 1280 pixels wide, widened where the fonts need
  // more room for every panel's own width.
  void ResizeForWholePanels() {
    window_->resize(1190, 700);
    // A resize only marks the layout for later work. Activating it here makes the bar's width,
    // read below, the new one.
    ClientArea()->layout()->activate();
    const QList<QLabel*> labels = PanelLabels();
    int needed = 2 * (commands::kPanelCount - 1);  // the spacing between panels
    for (int i = 0; i < commands::kPanelCount; ++i) {
      needed += OwnWidth(labels[i], static_cast<Panel>(i));
    }
    if (needed > Panels()->width()) {
      // The window grows by exactly what the bar lacks: with 1230 needed and a bar of 1190, by 40
      // pixels. The layout is activated again so that callers can read the panels' widths at once.
      window_->resize(window_->width() + needed - Panels()->width(), 700);
      ClientArea()->layout()->activate();
    }
  }

 private slots:
  // Runs once before the first init(), so the substitutes are in place when the first window is
  // built. startUpState() checks the resulting font family of the status line.
  void initTestCase() { installFontSubstitutes(); }
  void init() { SetUpWindow(); }
  void cleanup() { TearDownWindow(); }

  void startUpState() {
    ShowAndActivate();
    QCOMPARE(window_->windowTitle(), QString("Архиватор кодами Хаффмана"));
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // The margins of 90 and 100 pixels are twice the position expected below. A screen of 800 by
    // 800 gives a window of 710 by 700 at (45, 50).
    QCOMPARE(window_->size(), screen - QSize(90, 100));
    QCOMPARE(window_->pos(), QPoint(45, 50));  // centred on the screen
    QCOMPARE(ClientArea()->palette().color(QPalette::Window), QColor(Qt::black));

    const char* const texts[] = {"Название файла", "Файл: 0 B", "Архив: 0 B",
                                 "Время архивации: 0 сек.", "Степень сжатия: 100 %"};
    for (int i = 0; i < commands::kPanelCount; ++i) {
      QCOMPARE(PanelText(static_cast<Panel>(i)), QString(texts[i]));
    }
    // The panels' own widths, in the window on a screen 1280 pixels wide; the
    // offscreen screen's 800 leave too little room for the last panel's text.
    ResizeForWholePanels();
    const QList<QLabel*> labels = PanelLabels();
    for (int i = 0; i < commands::kPanelCount; ++i) {
      const auto panel = static_cast<Panel>(i);
      // The ratio panel takes whatever the bar has left, so its exact width depends on the window;
      // for it only a positive width is asked below.
      if (panel != Panel::kRatio) QCOMPARE(Panels()->panelWidth(panel), OwnWidth(labels[i], panel));
    }
    QVERIFY(Panels()->panelWidth(Panel::kRatio) > 0);
    QCOMPARE(ToolBar()->height(), 30);
    // The panels' bar begins right under the toolbar of 30 pixels and is 17 high, so the first
    // free row of the client area is 47.
    QCOMPARE(Panels()->geometry().top(), 30);
    QCOMPARE(Panels()->height(), 17);

    QVERIFY(!Picture()->isVisible());
    QVERIFY(!Preview()->isVisible());
    QVERIFY(!GaugeBar()->isVisible());
    QVERIFY(!About()->isVisible());
    QCOMPARE(GaugeBar()->parentWidget(), Panels());
    // The gauge lies inside the panels' bar: it starts 2 pixels down and is 15 high, which fills
    // the bar's 17 to the lower edge.
    QCOMPARE(GaugeBar()->geometry(), QRect(0, 2, ClientArea()->width(), 15));
    QCOMPARE(GaugeBar()->maxValue(), 0);
    QCOMPARE(GaugeBar()->percent(), 0);
    QVERIFY(StatusLine()->text().isEmpty());
    // QFontInfo tells the font that is really used, where the label's own font() would only repeat
    // the family that was asked for.
    QCOMPARE(QFontInfo(StatusLine()->font()).family(), QString("Liberation Serif"));
    QVERIFY(!window_->isFullScreen());
    QVERIFY(!Action(Command::kFitToWindow)->isChecked());
    QVERIFY(!FileIsCurrent());
    window_->nextFile();  // no search yet: nothing happens
    QVERIFY(!FileIsCurrent());
  }

  void panelsShowTheirWholeTexts() {
    ShowAndActivate();
    const QStringList texts = {"очень-длинное-имя-файла-с-подробностями.txt", "Исходник: 58.72 kB",
                               "Архив: 123456 kB", "Время декомпрессии: 0.001234 сек.",
                               "Степень сжатия: 100 %"};
    // The texts go in before ResizeForWholePanels(), because that helper measures the texts the
    // labels hold at the time of the call.
    for (int i = 0; i < commands::kPanelCount; ++i) {
      Panels()->setPanelText(static_cast<Panel>(i), texts[i]);
    }
    ResizeForWholePanels();
    const QList<QLabel*> labels = PanelLabels();
    QCOMPARE(labels.size(), commands::kPanelCount);
    for (const QLabel* label : labels) {
      // This bound is a little lower than TextWidth(): it counts the indent once, and the metrics
      // are whole pixels. It asks only that no letter is cut.
      const int needed = label->fontMetrics().horizontalAdvance(label->text()) +
                         2 * label->frameWidth() + label->indent();
      QVERIFY2(label->width() >= needed, qPrintable(label->text()));
      QCOMPARE(label->toolTip(), label->text());
    }
    // A short text again: the panel keeps its own width.
    Panels()->setPanelText(Panel::kFileSize, "Файл: 1 kB");
    ClientArea()->layout()->activate();
    QCOMPARE(Panels()->panelWidth(Panel::kFileSize),
             OwnWidth(labels[static_cast<int>(Panel::kFileSize)], Panel::kFileSize));
  }

  // Too narrow for all of them, every panel shows the start of its text
  // and keeps the whole of it in its tooltip, within the bar.
  void narrowWindowElidesThePanels() {
    ShowAndActivate();
    const QStringList texts = {"фотография-с-длинным-именем.bmp", "Файл: 1502 kB", "Архив: 1210 kB",
                               "Время архивации: 0,25 сек.", "Степень сжатия: 81 %"};
    for (int i = 0; i < commands::kPanelCount; ++i) {
      Panels()->setPanelText(static_cast<Panel>(i), texts[i]);
    }
    window_->resize(360, 300);
    ClientArea()->layout()->activate();
    const QRect bar = Panels()->rect();
    // The window could refuse to become this narrow if the panels' texts set a minimum width. The
    // bar's own width shows that they do not.
    QVERIFY2(bar.width() <= 360, qPrintable(QString::number(bar.width())));
    const QList<QLabel*> labels = Panels()->findChildren<QLabel*>();
    QCOMPARE(labels.size(), commands::kPanelCount);
    for (int i = 0; i < commands::kPanelCount; ++i) {
      const auto panel = static_cast<Panel>(i);
      const QLabel* label = labels[i];
      QCOMPARE(label->toolTip(), texts[i]);
      QVERIFY2(bar.contains(label->geometry()), qPrintable(texts[i]));
      // Even the most squeezed panel must have room for one letter and the ellipsis, so that
      // something of its text can still be read.
      QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(texts[i].left(1) + "…"),
               qPrintable(texts[i]));
      const QString shown = Panels()->shownText(panel);
      // chopped(1) takes the ellipsis off, and what remains must begin the whole text: "Файл: 15…"
      // leaves "Файл: 15", which starts "Файл: 1502 kB". A panel that shows its whole text fails
      // here too, since it has no ellipsis.
      QVERIFY2(shown.endsWith("…") && texts[i].startsWith(shown.chopped(1)), qPrintable(shown));
    }
    // Wide again, every text is whole.
    ResizeForWholePanels();
    for (int i = 0; i < commands::kPanelCount; ++i) {
      QCOMPARE(Panels()->shownText(static_cast<Panel>(i)), texts[i]);
    }
  }

  // A name of 221 bytes in Cyrillic letters is cut first: the other panels
  // keep their whole texts.
  void aLongNameLeavesTheOtherPanelsWhole() {
    ShowAndActivate();
    window_->resize(1190, 700);  // the window on a screen 1280 pixels wide
    const QString name = QString(108, u'ж') + ".txt";
    // The 108 letters take two bytes each in UTF-8, 216 in all, and ".txt" adds 4. The x appended
    // below makes the name 221 bytes long and its extension .txtx.
    QCOMPARE(name.toUtf8().size(), 220);
    const QString path = folder_->Write(name + "x", QByteArray(5000, 'n'));
    Drop({path});
    ClientArea()->layout()->activate();
    QCOMPARE(Panels()->panelText(Panel::kFileName), name + "x");
    QVERIFY(Panels()->shownText(Panel::kFileName).endsWith("…"));
    // Only the name may give way. For each of the other four panels, the text shown must equal the
    // text that was set.
    for (const Panel panel : {Panel::kFileSize, Panel::kResultSize, Panel::kTime, Panel::kRatio}) {
      QCOMPARE(Panels()->shownText(panel), Panels()->panelText(panel));
    }
  }

  // The status line takes the room the buttons leave and cuts its text to
  // it, the whole text in its tooltip; it never goes behind the toolbar's
  // extension button.
  void statusLineElidesWithinTheToolBar_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("700 pixels") << 700;
    QTest::newRow("1190 pixels") << 1190;
  }
  void statusLineElidesWithinTheToolBar() {
    QFETCH(int, width);
    ShowAndActivate();
    window_->resize(width, 600);
    const QString text = "Файл \"" + QString(60, u'д') +
                         ".txt.HUF\" повреждён или не является архивом: запись 0 указывает "
                         "позицию 43756 вне таблицы; ничего не записано.";
    StatusLine()->setText(text);
    ClientArea()->layout()->activate();
    // The toolbar arranges its widgets when events are handled, so the status line's visibility is
    // waited for and not read at once.
    QTRY_VERIFY(StatusLine()->isVisible());
    QVERIFY(StatusLine()->width() > 100);
    QVERIFY(ToolBar()->rect().contains(StatusLine()->geometry()));
    // Qt gives the toolbar's extension button this object name. No such child and a hidden one are
    // equally good here: both mean that all entries fit.
    const auto* extension = ToolBar()->findChild<QWidget*>("qt_toolbar_ext_button");
    QVERIFY(extension == nullptr || !extension->isVisible());
    // Inside this class the plain name StatusLine means the inherited accessor, so the widget's
    // type needs the ui:: prefix. The cast gives access to shownText(), the text after cutting.
    const QString shown = qobject_cast<ui::StatusLine*>(StatusLine())->shownText();
    QVERIFY2(shown.endsWith("…") && text.startsWith(shown.chopped(1)), qPrintable(shown));
    // The event is sent directly, without moving the mouse and waiting for the hover delay.
    // QToolTip::text() is empty while no tooltip is visible, hence the wait; hideText() then keeps
    // the tooltip out of the next row.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), StatusLine()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(StatusLine(), &help);
    QTRY_COMPARE(QToolTip::text(), text);
    QToolTip::hideText();
  }

  void gaugeFollowsTheClientWidth() {
    ShowAndActivate();
    window_->resize(window_->width() - 100, window_->height());
    QCOMPARE(GaugeBar()->width(), ClientArea()->width());
  }

  void mainMenuHoldsEveryCommandWithItsKey() {
    QStringList titles;
    QStringList entries;
    // The menus are flattened into one list, with "-" for a separator and the key in brackets, so
    // a single comparison covers the order, the texts and the keys of all menus.
    for (QAction* top : window_->menuBar()->actions()) {
      titles.append(top->text());
      for (QAction* entry : top->menu()->actions()) {
        if (entry->isSeparator()) {
          entries.append("-");
        } else {
          // PortableText spells keys the same way on every platform and in every language, so
          // "Ctrl+O" can be compared literally.
          entries.append(entry->text() + " [" +
                         entry->shortcut().toString(QKeySequence::PortableText) + "]");
        }
      }
    }
    QCOMPARE(titles, QStringList({"Файл", "Просмотр", "Размер", "Пуск", "Помощь"}));
    // "Цвет окна" only displays Ctrl+C, as text after a tab, and its brackets are empty: the key
    // itself belongs to "Закрыть". Giving both entries the real shortcut would make the key
    // ambiguous in Qt, and neither would be triggered.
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
                          "Таблица кодов [F11]",
                          "Помощь [F1]",
                          "О программе [Ctrl+F1]",
                      }));
    // shortcut() returns just the first key of an action, so the list above shows Enter alone and
    // the second key has to be looked up in shortcuts().
    QVERIFY(Action(Command::kFullScreen)->shortcuts().contains(QKeySequence(Qt::Key_Escape)));
    QVERIFY(Action(Command::kCloseFile)->icon().isNull());
    QVERIFY(Action(Command::kWindowColour)->icon().isNull());
    QVERIFY(!Action(Command::kOpenFile)->icon().isNull());
  }

  void toolBarAndContextMenuRepeatCommands() {
    QStringList hints;
    for (QAction* action : ToolBar()->actions()) {
      // Only actions shown as a tool button are collected. Separators and other widgets in the
      // toolbar have actions too, and those would spoil the list of hints.
      if (!action->toolTip().isEmpty() &&
          ToolBar()->widgetForAction(action)->inherits("QToolButton")) {
        hints.append(ToolBar()->widgetForAction(action)->objectName() + ": " + action->toolTip());
      }
    }
    QCOMPARE(hints,
             QStringList({"openFileButton: Открыть файл для кодир./декодир.",
                          "nextFileButton: Открыть следующий файл",
                          "fullScreenButton: Во весь экран", "compressButton: Закодировать",
                          "decompressButton: Декодировать", "showCodeTableButton: Таблица кодов",
                          "helpButton: Помощь", "exitButton: Выход"}));
    QStringList popup;
    for (QAction* entry : ContextMenu()->actions()) {
      // The context menu repeats commands of the main menu. A second action with the same key
      // would make that key ambiguous, so these entries carry none.
      QVERIFY(entry->shortcut().isEmpty());
      QVERIFY(entry->icon().isNull());
      popup.append(entry->text());
    }
    QCOMPARE(popup,
             QStringList({"Открыть", "Кодировать", "Декодировать", "Картинку по форме", "Выход"}));
    // The context entry follows the check mark of "по форме".
    QAction* fit_entry = ContextMenu()->actions().at(3);
    fit_entry->trigger();
    QVERIFY(Action(Command::kFitToWindow)->isChecked());
    QVERIFY(Action(Command::kFitToWindow)->isChecked());
    QVERIFY(fit_entry->isChecked());
    Action(Command::kFitToWindow)->trigger();
    QVERIFY(!fit_entry->isChecked());
    QVERIFY(!Action(Command::kFitToWindow)->isChecked());
  }

  void ctrlCClosesAndNeverChoosesTheColour() {
    ShowAndActivate();
    // 500 bytes is above the limit of 100 that smallFilesAreWarnedAbout() tests, so the drop
    // brings no message of its own.
    Drop({folder_->WriteSized("a.dat", 500)});
    QVERIFY(FileIsCurrent());
    QTest::keyClick(window_.get(), Qt::Key_C, Qt::ControlModifier);
    QVERIFY(!FileIsCurrent());
    QCOMPARE(dialogs_->colour_dialogs, 0);
  }

  void escAndEnterSwitchFullScreen() {
    ShowAndActivate();
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
      // The state is read anew for each key, as each one toggles it: Escape enters full screen,
      // Return leaves it and the keypad's Enter enters it again.
      const bool before = window_->isFullScreen();
      QTest::keyClick(window_.get(), key);
      QCOMPARE(window_->isFullScreen(), !before);
    }
  }

  void previewLetsTheWindowKeysThrough() {
    const QString first = folder_->Write("a.txt", QByteArray(200, 'a'));
    // This file is written but not dropped. The Space key below has to find it as the next .txt
    // file in the folder.
    folder_->Write("b.txt", QByteArray(200, 'b'));
    Drop({first});
    ShowAndActivate();
    QVERIFY(Preview()->isVisible());
    Preview()->setFocus();
    QTRY_VERIFY(Preview()->hasFocus());
    QTest::keyClick(Preview(), Qt::Key_Space);
    QCOMPARE(PanelText(Panel::kFileName), QString("b.txt"));
    QCOMPARE(Preview()->toPlainText(), QString(200, 'b'));
    QTest::keyClick(Preview(), Qt::Key_Return);
    QVERIFY(window_->isFullScreen());
    // A text widget normally claims Ctrl+C for copying before a shortcut can see it. Here the key
    // must reach the window and close the file, while the text stays in the preview.
    QTest::keyClick(Preview(), Qt::Key_C, Qt::ControlModifier);
    QVERIFY(!FileIsCurrent());
    QCOMPARE(Preview()->toPlainText(), QString(200, 'b'));
  }

  void keysWorkWhileTheAboutBoxIsActive() {
    ShowAndActivate();
    folder_->WriteSized("b.dat", 500);
    Drop({folder_->WriteSized("a.dat", 500)});
    window_->showAbout();
    // Keys are matched against the active window, so the test waits until the box really is the
    // active one before it sends any.
    QVERIFY(QTest::qWaitForWindowActive(About()));
    // The box's own button, which may hold the focus, must not take Space.
    QWidget* focused = QApplication::focusWidget();
    // focusWidget() is null when nothing holds the focus; the key then goes to the box itself.
    QTest::keyClick(focused != nullptr ? focused : About(), Qt::Key_Space);
    QCOMPARE(PanelText(Panel::kFileName), QString("b.dat"));
    QVERIFY(About()->isVisible());
    QTest::keyClick(About(), Qt::Key_C, Qt::ControlModifier);
    QVERIFY(!FileIsCurrent());
  }

  // The help window is no dialog, but its keys are its own: Space and the
  // arrows scroll the page, Enter and Ctrl+C belong to the text.
  void helpWindowKeepsTheWindowKeys() {
    ShowAndActivate();
    // b.dat gives a leaking key something to do: if Space reached the main window, the name panel
    // would change from a.dat to b.dat. A leaking Ctrl+C would close the file instead.
    folder_->WriteSized("b.dat", 500);
    Drop({folder_->WriteSized("a.dat", 500)});
    window_->showHelp();
    QVERIFY(QTest::qWaitForWindowActive(Help()));
    for (const QKeyCombination key :
         {QKeyCombination(Qt::Key_Space), QKeyCombination(Qt::Key_Return),
          QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::Key_Up),
          QKeyCombination(Qt::ControlModifier, Qt::Key_C)}) {
      QTest::keyClick(Help()->windowHandle(), key.key(), key.keyboardModifiers());
    }
    QCOMPARE(PanelText(Panel::kFileName), QString("a.dat"));
    QVERIFY(FileIsCurrent());
    QVERIFY(!window_->isFullScreen());
  }

  // The text preview, hidden again, must not keep the keys from the window.
  void keypadZoomWorksAfterATextWasShown() {
    const QString picture = folder_->WritePicture("p.bmp", QSize(100, 50), "BMP");
    const QString text = folder_->Write("t.txt", QByteArray(200, 't'));
    ShowAndActivate();
    Drop({picture});
    QTest::keyClick(window_.get(), Qt::Key_Plus, Qt::KeypadModifier);
    // The size after one step is kept as the expected value for the end of the test, so the zoom
    // factor is not repeated here.
    const QSize zoomed = Picture()->size();
    QVERIFY(zoomed.width() > 100);
    Drop({text});
    QVERIFY(Preview()->isVisible());
    // A click into the text, or the window's activation, focuses it.
    Preview()->setFocus();
    QTRY_VERIFY(Preview()->hasFocus());
    // The open dialog is the active window while the picture replaces the
    // text; the window is active again only afterwards.
    QDialog dialog(window_.get());
    // exec() does not return until the dialog is closed, so the drop has to come from inside its
    // event loop. A timer of 0 fires as soon as that loop runs, and accept() ends it.
    QTimer::singleShot(0, &dialog, [&] {
      // The offscreen platform leaves the window active under its dialog,
      // where a window manager moves the activation.
      QApplication::setActiveWindow(&dialog);
      Drop({picture});
      dialog.accept();
    });
    dialog.exec();
    ShowAndActivate();
    QVERIFY(!Preview()->isVisible());
    // A picture opened again starts at its own size; the earlier zoom must not be carried over.
    QCOMPARE(Picture()->size(), QSize(100, 50));
    // As the window system brings the key: to the window's focus child.
    QTest::keyClick(window_->windowHandle(), Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(Picture()->size(), zoomed);
  }

  void keypadZoomOnlyWithoutFocusedChild() {
    Drop({folder_->WritePicture("p.bmp", QSize(100, 50), "BMP")});
    ShowAndActivate();
    QCOMPARE(Picture()->size(), QSize(100, 50));
    QTest::keyClick(window_.get(), Qt::Key_Plus);  // the main keyboard's + does not zoom
    QCOMPARE(Picture()->size(), QSize(100, 50));
    QTest::keyClick(window_.get(), Qt::Key_Minus, Qt::KeypadModifier);
    // One step down takes a tenth off each side: 100 by 50 becomes 90 by 45.
    QCOMPARE(Picture()->size(), QSize(90, 45));
  }

  void opensEachKindOfFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<QString>("preview");
    QTest::addColumn<bool>("preview_bold");
    // The literal is stored as UTF-8 bytes. The windows-1251 row encodes the same sentence, so
    // both rows must show the same preview although their bytes differ.
    const QByteArray russian = "Привет, мир! Это текст для проверки.";
    const QByteArray cp1251 =
        vorsel::text::CharsetEncoder("windows-1251").encode(QString::fromUtf8(russian));
    QTest::newRow("utf-8 text") << "utf8.txt" << russian << false << QString::fromUtf8(russian)
                                << false;
    QTest::newRow("windows-1251 text")
        << "cp1251.TXT" << cp1251 << false << QString::fromUtf8(russian) << false;
    QTest::newRow("rich text") << "rich.txt"
                               << QByteArray(
                                      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\b Bold\\b0  "
                                      "plain\\par}")
                               << false << QString("Bold plain") << true;
    QTest::newRow("rich text file")
        << "letter.rtf" << QByteArray("{\\rtf1\\ansi\\b Dear\\b0  reader\\par}") << false
        << QString("Dear reader") << true;
    // The extension alone does not make a rich text: without the opening "{\rtf" the file must be
    // shown as plain text.
    QTest::newRow("plain text in a rich text file")
        << "plain.RTF" << russian << false << QString::fromUtf8(russian) << false;
    // Extensions all in small or all in capital letters are recognised, as the rows with .TXT and
    // .RTF show, but a mixed spelling is not. Such a file opens without a preview. For photo.Jpg
    // this also means that its 200 bytes of x are never decoded, so no error box comes.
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
    // The text samples are shorter than 100 bytes, so the information that a file is too small may
    // appear. Only kinds with "error" in them, which includes "error box", count as a failure.
    QVERIFY2(ShownKinds().filter("error").isEmpty(), qPrintable(ShownKinds().join(",")));
    QVERIFY(FileIsCurrent());
    QCOMPARE(PanelText(Panel::kFileName), name);
    QVERIFY(!Picture()->isVisible());
    QCOMPARE(Preview()->isVisible(), !preview.isEmpty());
    if (preview.isEmpty()) return;
    // The closing \par of the rich texts leaves an empty paragraph at the end, which trimmed()
    // removes.
    QCOMPARE(Preview()->toPlainText().trimmed(), preview);
    QTextCursor cursor(Preview()->document());
    // charFormat() describes the character before the cursor, so one step forward makes it tell
    // the format of the first letter. That letter is bold in the two rich rows.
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
    // The menu bar takes its height from the window, so it is added here to leave a client area of
    // exactly 800 by 600, on which the position below depends.
    window_->resize(800, 600 + window_->menuBar()->height());
    QCOMPARE(ClientArea()->size(), QSize(800, 600));
    Drop({folder_->WritePicture(name, QSize(200, 100), format.constData())});
    QVERIFY2(dialogs_->shown.isEmpty(), qPrintable(ShownKinds().join(",")));
    QVERIFY(Picture()->isVisible());
    QVERIFY(!Preview()->isVisible());
    // Centred across the client area: (800 - 200) / 2 = 300. Down, it is centred in what the
    // toolbar and the panels leave: 47 + (600 - 47 - 100) / 2 = 273 in whole numbers.
    QCOMPARE(Picture()->geometry(), QRect(300, 273, 200, 100));
    QCOMPARE(PanelText(Panel::kFileName), name);
    QVERIFY(FileIsCurrent());
    QCOMPARE(
        PanelText(Panel::kFileSize),
        "Файл: " + commands::kbText(QFileInfo(folder_->Path(name)).size(), Panels()->userLocale()) +
            " kB");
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
    // Measured before the drop, since opening the picture changes the client area. The value of
    // centred below needs the width after it.
    const int picture_width = ClientArea()->width() + extra_width;
    Drop({folder_->WritePicture("wide.bmp", QSize(picture_width, 50), "BMP")});
    QCOMPARE(window_->frameGeometry().width(), screen.width());
    QCOMPARE(window_->x(), 0);
    // A picture 710 wide in a client area grown to 800 stands at (800 - 710) / 2 = 45. One that is
    // wider than the client area would get a negative position here, so that row expects 0.
    const int centred = (ClientArea()->width() - picture_width) / 2;
    QCOMPARE(Picture()->x(), left_at_zero ? 0 : centred);
    QCOMPARE(window_->height(), screen.height() - 100);  // not as tall: the height stays
  }

  void pictureAsTallAsTheClientGoesUnderTheStatusBar() {
    ShowAndActivate();
    const QSize screen = QGuiApplication::primaryScreen()->size();
    Drop({folder_->WritePicture("tall.bmp", QSize(50, screen.height() + 100), "BMP")});
    QCOMPARE(window_->frameGeometry().height(), screen.height());
    QCOMPARE(window_->y(), 0);
    // The toolbar and the panels end at 30 + 17 = 47, and the picture begins one pixel below that,
    // however far it reaches past the lower edge.
    QCOMPARE(Picture()->y(), 48);
  }

  void brokenPictureShowsTheErrorBox() {
    Drop({folder_->Write("broken.jpg", QByteArray(300, 'x'))});
    QCOMPARE(ShownKinds(), QStringList({"error box"}));
    QVERIFY(dialogs_->shown[0].text.contains("broken.jpg"));
    QVERIFY(!FileIsCurrent());
  }

  void readOnlyFileIsRefused() {
    const QString name = folder_->Write("locked.txt", QByteArray(500, 'r'));
    // All write permissions are dropped while everyone may still read: the refusal is about the
    // read-only mark, not about access to the contents.
    QFile::setPermissions(name, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    Drop({name});
    QCOMPARE(ShownKinds(), QStringList({"information"}));
    QCOMPARE(dialogs_->shown[0].text, readOnlyMessage(name));
    QVERIFY(!FileIsCurrent());
    // The window is not shown in this test, so isVisible() would be false for all its children.
    // isVisibleTo() tells whether the preview would appear together with the window.
    QVERIFY(Preview()->isVisibleTo(window_.get()));  // the text is still previewed
    // The name panel still has its start-up text, so a refused file must not get its name into the
    // panel.
    QCOMPARE(PanelText(Panel::kFileName), QString("Название файла"));
  }

  // A refused open starts on an empty window: neither an earlier text nor a
  // closed picture comes back over the refusal.
  void refusedOpenShowsNothingOfEarlierFiles_data() {
    QTest::addColumn<QStringList>("earlier");  // opened in turn; "close" closes
    QTest::addColumn<QString>("refused");
    QTest::newRow("a pipe named .txt after a text and another file")
        << QStringList({"first.txt", "other.dat"}) << "pipe.txt";
    QTest::newRow("a pipe named .txt after a text") << QStringList({"first.txt"}) << "pipe.txt";
    QTest::newRow("a damaged picture after a closed one")
        << QStringList({"shown.bmp", "close"}) << "damaged.bmp";
    QTest::newRow("a damaged picture after a text") << QStringList({"first.txt"}) << "damaged.bmp";
    QTest::newRow("a read-only picture after a picture")
        << QStringList({"shown.bmp"}) << "locked.bmp";
    QTest::newRow("a read-only file after a picture") << QStringList({"shown.bmp"}) << "locked.dat";
  }
  void refusedOpenShowsNothingOfEarlierFiles() {
    QFETCH(QStringList, earlier);
    QFETCH(QString, refused);
    for (const QString& name : earlier) {
      if (name == "close") {
        window_->closeFile();
      } else if (name.endsWith(".bmp")) {
        Drop({folder_->WritePicture(name, QSize(40, 30), "BMP")});
      } else {
        Drop({folder_->Write(name, QByteArray(500, 't'))});
      }
    }
    // The steps before the refused open must be silent, because the count of one message below is
    // meant for the refusal alone.
    QVERIFY2(dialogs_->shown.isEmpty(), qPrintable(ShownKinds().join(",")));
    const QString path = folder_->Path(refused);
    if (refused.startsWith("pipe")) {
#ifdef _WIN32
      QSKIP("named pipes are a POSIX matter");
#else
      // Opening a pipe for reading waits until somebody opens it for writing, and here nobody
      // does. If the window tried to read it, the test would hang at the drop.
      QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
#endif
    } else if (refused.startsWith("damaged")) {
      // The file begins like a BMP, but the bytes after the two letters are no valid header, so
      // decoding has to fail.
      folder_->Write(refused, QByteArray("BM") + QByteArray(300, 'x'));
    } else {
      folder_->Write(refused, QByteArray(500, 'r'));
      folder_->MakeReadOnly(refused);
    }
    Drop({path});
    QCOMPARE(dialogs_->shown.size(), 1);
    QVERIFY(!FileIsCurrent());
    QVERIFY(!Picture()->isVisibleTo(window_.get()));
    QVERIFY(!Preview()->isVisibleTo(window_.get()));
  }

  // A folder is said to be one, whatever its name, however it is named to
  // the window (a drop or the command line).
  void aFolderIsRefusedAsAFolder_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("named like a picture") << "pictures.bmp";
    QTest::newRow("named like a text") << "notes.txt";
    QTest::newRow("without an extension") << "plain";
  }
  void aFolderIsRefusedAsAFolder() {
    QFETCH(QString, name);
    QVERIFY(QDir(folder_->path()).mkdir(name));
    Drop({folder_->Path(name)});
    QCOMPARE(ShownKinds(), QStringList({"error box"}));
    // The drop must be recognised as a folder before its extension is looked at; otherwise
    // pictures.bmp would be reported as a broken picture.
    QVERIFY2(dialogs_->shown[0].text.endsWith("это папка."), qPrintable(dialogs_->shown[0].text));
    QVERIFY(!FileIsCurrent());
  }

  // The panel keeps the earlier name, but the file it named is no longer
  // current: the commands say that no file is open.
  void afterARefusalTheCommandsFindNoFile() {
    Drop({folder_->WriteSized("earlier.dat", 500)});
    const QString locked = folder_->WriteSized("locked.dat", 500);
    folder_->MakeReadOnly("locked.dat");
    Drop({locked});
    QCOMPARE(PanelText(Panel::kFileName), QString("earlier.dat"));
    // The refusal has already recorded a message. It is cleared so that the list below holds only
    // what compress() says.
    dialogs_->shown.clear();
    window_->compress();
    QCOMPARE(ShownKinds(), QStringList({"error"}));
    QCOMPARE(dialogs_->shown[0].text, QString("Откройте файл для кодирования."));
    QVERIFY(!folder_->Exists("earlier.dat.HUF"));
  }

  void unreadableFileIsNotCalledReadOnly_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("picture") << "locked.bmp";
    QTest::newRow("text") << "locked.txt";
    QTest::newRow("other") << "locked.dat";
  }
  void unreadableFileIsNotCalledReadOnly() {
#ifdef _WIN32
    QSKIP("permission bits do not make a file unreadable on Windows");
#else
    QFETCH(QString, name);
    const QString path = folder_->Write(name, QByteArray(500, 'r'));
    // Root reads every file: the test then looks as another user would.
    QFile::setPermissions(folder_->Path(""), QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner | QFile::ReadGroup |
                                                 QFile::ExeGroup | QFile::ReadOther |
                                                 QFile::ExeOther);
    // Only writing by the owner remains, so the file is neither readable nor marked read-only for
    // its owner. The message has to name the missing read permission.
    QFile::setPermissions(path, QFile::WriteOwner);
    const bool as_root = geteuid() == 0;
    // Both the real and the effective user: access() asks for the real one.
    // The saved one lets the test become root again.
    if (as_root) QVERIFY(setresuid(kNobody, kNobody, 0) == 0);
    Drop({path});
    // A failing check returns from the test at once. Root is therefore regained before the results
    // are looked at, or later tests would go on running as nobody.
    if (as_root) QVERIFY(setresuid(0, 0, 0) == 0);
    QCOMPARE(ShownKinds(), QStringList({"error box"}));
    QCOMPARE(dialogs_->shown[0].text, unreadableMessage(path));
    QVERIFY(!FileIsCurrent());
#endif
  }

  // A file of root's that nobody may read but not write bears no read-only
  // mark: nobody opens it and compresses it into a folder of its own.
  void anotherUsersReadableFileOpensAndCompresses() {
#ifdef _WIN32
    QSKIP("file owners are a POSIX matter");
#else
    if (geteuid() != 0) QSKIP("a file of another owner needs root to make");
    const QString path = folder_->Write("licence.txt", QByteArray(5000, 'g'));
    // The owner may write, so the file has no read-only mark, but the user nobody is neither its
    // owner nor allowed to change it.
    QFile::setPermissions(
        path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const QByteArray folder = QFile::encodeName(folder_->path());
    // Only the folder changes hands; the file stays root's. Nobody can then create the archive
    // beside a file that it may only read.
    QVERIFY(::chown(folder.constData(), kNobody, kNobody) == 0);
    QVERIFY(setresuid(kNobody, kNobody, 0) == 0);
    Drop({path});
    // The results are kept in local variables and checked after root is regained, since a failing
    // check here would leave the process running as nobody.
    const QStringList shown = ShownKinds();
    const bool current = FileIsCurrent();
    if (current) {
      window_->compress();
      // The run has to end before the user is switched back, so that the archive is written with
      // nobody's permissions and not with root's.
      WaitForRunEnd();
    }
    // This is allowed because the earlier call left 0 as the saved user ID.
    QVERIFY(setresuid(0, 0, 0) == 0);
    QCOMPARE(shown, QStringList());
    QVERIFY(current);
    QVERIFY(Preview()->isVisibleTo(window_.get()));
    QVERIFY2(ShownKinds().isEmpty(), qPrintable(ShownKinds().join(",")));
    QVERIFY(folder_->Exists("licence.txt.HUF"));
#endif
  }

  void smallFilesAreWarnedAbout_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("warned");
    // The limit itself is still too small: 100 bytes bring the message and 101 do not. The message
    // is only a hint, as the file becomes current in both rows.
    QTest::newRow("100 bytes") << qint64{100} << true;
    QTest::newRow("101 bytes") << qint64{101} << false;
  }
  void smallFilesAreWarnedAbout() {
    QFETCH(qint64, size);
    QFETCH(bool, warned);
    Drop({folder_->WriteSized("small.dat", size)});
    QCOMPARE(ShownKinds(), warned ? QStringList({"information"}) : QStringList());
    if (warned) QCOMPARE(dialogs_->shown[0].text, QString("Файл слишком мал для сжатия!"));
    QVERIFY(FileIsCurrent());
  }

  // The window writes its numbers the Russian way, but the panels' sizes
  // keep the separator of the user's own settings.
  void panelsUseTheLocaleDecimalSeparator_data() {
    QTest::addColumn<QLocale>("user");
    QTest::addColumn<QString>("size");
    QTest::newRow("Russian user") << QLocale(QLocale::Russian) << "Файл: 120,5 kB";
    QTest::newRow("English user") << QLocale(QLocale::English) << "Файл: 120.5 kB";
    QTest::newRow("C") << QLocale::c() << "Файл: 120.5 kB";
  }
  void panelsUseTheLocaleDecimalSeparator() {
    QFETCH(QLocale, user);
    QFETCH(QString, size);
    // The default locale is Russian in every row, so a panel that took it instead of the locale
    // set on the next line would show a comma to the English user.
    QLocale::setDefault(QLocale(QLocale::Russian));
    Panels()->setUserLocale(user);
    // A size from an earlier run is put in first, so the "Архив: 0 kB" expected below shows that
    // opening a file resets the panel.
    Panels()->setPanelText(Panel::kResultSize, "Архив: 7 kB");
    // 123456 / 1024 is 120.5625. The expected texts show 120.5, so the digits are cut off and not
    // rounded up to 120.6.
    Drop({folder_->WriteSized("sized.dat", 123456)});
    const QStringList expected = {"sized.dat", size, "Архив: 0 kB", "Время архивации: 0 сек.",
                                  "Степень сжатия: 100 %"};
    for (int i = 0; i < commands::kPanelCount; ++i) {
      QCOMPARE(PanelText(static_cast<Panel>(i)), expected[i]);
    }
  }

  void openCommandRemembersTheFilterEntry() {
    const QString picture = folder_->WritePicture("shot.bmp", QSize(20, 20), "BMP");
    dialogs_->open_choice = OpenChoice{picture, kArchivesFilter};
    window_->openFile();
    // The first dialog is offered the picture entry. The choice made in it, kArchivesFilter, is
    // what the second dialog must be offered further down.
    QCOMPARE(dialogs_->asked_filter_index, kImagesFilter);
    QVERIFY(!Picture()->isVisibleTo(window_.get()));  // entry 2 opens anything as another file
    QVERIFY(FileIsCurrent());
    // Choosing a file also makes its folder the current directory of the process.
    QCOMPARE(QDir::currentPath(), QFileInfo(picture).absolutePath());
    // The next-file command steps through the chosen file's folder.
    folder_->WritePicture("shot2.bmp", QSize(20, 20), "BMP");
    window_->nextFile();
    QCOMPARE(PanelText(Panel::kFileName), QString("shot2.bmp"));

    dialogs_->open_choice = OpenChoice{picture, kAllFilesFilter};
    window_->openFile();
    QCOMPARE(dialogs_->asked_filter_index, kArchivesFilter);
    // The same file is opened as a picture this time: the chosen filter entry decides how it is
    // treated, not the file alone.
    QVERIFY(Picture()->isVisibleTo(window_.get()));
  }

  void openCommandNamesAMissingFile() {
    const QString missing = folder_->Path("missing.bmp");
    dialogs_->open_choice = OpenChoice{missing, kImagesFilter};
    window_->openFile();
    QCOMPARE(ShownKinds(), QStringList({"error box"}));
    QCOMPARE(dialogs_->shown[0].text, missingFileMessage(missing));
    QVERIFY(!FileIsCurrent());
    // No search either: the next-file command does nothing.
    folder_->WritePicture("other.bmp", QSize(20, 20), "BMP");
    window_->nextFile();
    QVERIFY(!FileIsCurrent());
  }

  void cancelledOpenOnlyResizesThePicture() {
    // An empty choice stands for a dialog that was cancelled.
    dialogs_->open_choice.reset();
    Picture()->setAutoSize(false);
    window_->openFile();
    QCOMPARE(Picture()->size(), QSize(10, 10));
    QVERIFY(dialogs_->shown.isEmpty());
  }

  void dropOfThreeFilesLeavesTheLastCurrent() {
    QStringList names;
    for (const char* name : {"one.dat", "two.dat", "three.dat"}) {
      names.append(folder_->WriteSized(name, 300));
    }
    // All three files arrive in a single drop and are opened in turn. DragAndDrop() tells whether
    // the window accepted it.
    QVERIFY(DragAndDrop(names));
    QCOMPARE(PanelText(Panel::kFileName), QString("three.dat"));
    QVERIFY(FileIsCurrent());
    QCOMPARE(PanelText(Panel::kFileSize),
             "Файл: " + commands::kbText(300, Panels()->userLocale()) + " kB");
    // The next-file command steps through the dropped files' extension.
    folder_->WriteSized("four.txt", 300);
    // By name the files stand as one, three, two, so "two" follows "three". Going by the order of
    // the drop, three.dat would be the last and the step would wrap to one.dat.
    window_->nextFile();
    QCOMPARE(PanelText(Panel::kFileName), QString("two.dat"));  // "three" < "two"
  }

  // A source told "moved" may delete its files: every drop is a copy.
  void dropsAreCopiesWhateverTheSourceProposes_data() {
    QTest::addColumn<int>("possible");
    QTest::addColumn<int>("proposed");
    QTest::addColumn<bool>("accepted");
    // The actions are kept as int, which needs no meta-type of its own, and are turned back into
    // Qt's types in the test.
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
    const QPoint at = window_->rect().center();
    const auto actions = Qt::DropActions(possible);
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    // The event's constructor picks an action by itself; this line replaces it with the one that
    // the source proposes.
    enter.setDropAction(Qt::DropAction(proposed));
    QApplication::sendEvent(window_.get(), &enter);
    QCOMPARE(enter.isAccepted(), accepted);
    // A source that allows only moving is refused when the drag enters, so the row has no move or
    // drop to follow.
    if (!accepted) return;
    QCOMPARE(enter.dropAction(), Qt::CopyAction);
    // Each event of a drag carries its own action, so the window has to set the copy on enter,
    // move and drop alike. The events only point to data, which outlives them all here.
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    move.setDropAction(Qt::DropAction(proposed));
    QApplication::sendEvent(window_.get(), &move);
    QCOMPARE(move.dropAction(), Qt::CopyAction);
    QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(Qt::DropAction(proposed));
    QApplication::sendEvent(window_.get(), &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(drop.dropAction(), Qt::CopyAction);
    QCOMPARE(PanelText(Panel::kFileName), QString("dropped.dat"));
  }

  void nextFileStepsInNaturalOrderAndWraps() {
    folder_->WritePicture("img2.jpg", QSize(10, 10), "JPEG");
    folder_->WritePicture("img10.jpg", QSize(10, 10), "JPEG");
    folder_->Write("img3.txt", QByteArray(200, 't'));
    // Besides this folder, img3.txt is to be skipped for its extension. The capital letters of
    // img1.JPG, however, must not part it from the .jpg files.
    QDir(folder_->Path("")).mkdir("img5.jpg");  // a folder: skipped
    Drop({folder_->WritePicture("img1.JPG", QSize(10, 10), "JPEG")});
    QStringList visited;
    for (int step = 0; step < 3; ++step) {
      window_->nextFile();
      visited.append(PanelText(Panel::kFileName));
    }
    // Numbers in names are compared by value, so 2 comes before 10, where a plain comparison of
    // letters would put img10 before img2. The third step goes past the end and comes back to the
    // first file.
    QCOMPARE(visited, QStringList({"img2.jpg", "img10.jpg", "img1.JPG"}));
    QVERIFY(ShownKinds().filter("error").isEmpty());
  }

  void closeCommandLeavesPreviewAndPanels() {
    // A second text file is there for the next-file command to find, so the last check shows that
    // closing has also ended the search.
    folder_->Write("other.txt", QByteArray(200, 'o'));
    Drop({folder_->Write("kept.txt", QByteArray(200, 'k'))});
    const QString size_text = PanelText(Panel::kFileSize);
    window_->closeFile();
    QVERIFY(!FileIsCurrent());
    QVERIFY(!Picture()->isVisibleTo(window_.get()));
    QVERIFY(Preview()->isVisibleTo(window_.get()));
    QCOMPARE(Preview()->toPlainText(), QString(200, 'k'));
    QCOMPARE(PanelText(Panel::kFileName), QString("kept.txt"));
    QCOMPARE(PanelText(Panel::kFileSize), size_text);
    window_->nextFile();  // no search: nothing happens
    QCOMPARE(PanelText(Panel::kFileName), QString("kept.txt"));
  }

  void runInProgressRefusesTheDisturbingCommands() {
    // The growth question of a small file comes in the middle of its run.
    Drop({folder_->Write("small.dat", "abracadabra")});
    const QString dropped = folder_->WriteSized("dropped.dat", 300);
    bool asked = false;
    // Set only after the drop: the 11 bytes of small.dat already bring the message about a file
    // too small, and at that moment no run is in progress.
    dialogs_->on_message = [&] {
      asked = true;
      for (const Command id : {Command::kCompress, Command::kDecompress, Command::kOpenFile,
                               Command::kNextFile, Command::kCloseFile}) {
        QVERIFY(!Action(id)->isEnabled());
      }
      QVERIFY(Action(Command::kExit)->isEnabled());
      // A drop during the run must be refused as a whole; the name in the panel shows that
      // dropped.dat was not opened.
      QVERIFY(!DragAndDrop({dropped}));
      QCOMPARE(PanelText(Panel::kFileName), QString("small.dat"));
    };
    window_->compress();
    // The question comes from the event loop while the run goes on. Without this check the test
    // would pass even if the question never came and nothing in the callback was tested.
    QTRY_VERIFY(asked);
    // The callback holds references to local variables, so the run has to be over before this
    // function returns. The commands are enabled again only after it.
    WaitForRunEnd();
    QVERIFY(Action(Command::kOpenFile)->isEnabled());
  }

  void exitQuestion_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK ends") << true;
    QTest::newRow("Cancel stays") << false;
  }
  void exitQuestion() {
    QFETCH(bool, ok);
    QSignalSpy ended(window_.get(), &MainWindow::endRequested);
    dialogs_->answer_ok = ok;
    window_->exitProgram();
    QCOMPARE(dialogs_->shown.size(), 1);
    // The exit command and the window's close button ask the same question under different
    // captions, so this one and closeQuestion() each compare their own.
    QCOMPARE(dialogs_->shown[0].caption, QString("8-o"));
    QCOMPARE(dialogs_->shown[0].text, QString("Закрыть приложение?"));
    QCOMPARE(ended.count(), ok ? 1 : 0);
  }

  void closeQuestion_data() { exitQuestion_data(); }
  void closeQuestion() {
    QFETCH(bool, ok);
    ShowAndActivate();
    QSignalSpy ended(window_.get(), &MainWindow::endRequested);
    dialogs_->answer_ok = ok;
    window_->close();
    QCOMPARE(dialogs_->shown.size(), 1);
    QCOMPARE(dialogs_->shown[0].caption, QString("Подтверждение."));
    QCOMPARE(dialogs_->shown[0].text, QString("Закрыть приложение?"));
    // A cancelled question must leave the window open, and in that case endRequested is not sent
    // either.
    QCOMPARE(window_->isVisible(), !ok);
    QCOMPARE(ended.count(), ok ? 1 : 0);
  }

  void windowColour() {
    dialogs_->colour_choice = QColor(Qt::darkGreen);
    window_->chooseWindowColour();
    QCOMPARE(ClientArea()->palette().color(QPalette::Window), QColor(Qt::darkGreen));
    // An empty choice is a cancelled colour dialog: the colour chosen before has to stay. The
    // count of 2 shows that the dialog was really asked for both times.
    dialogs_->colour_choice.reset();
    window_->chooseWindowColour();
    QCOMPARE(ClientArea()->palette().color(QPalette::Window), QColor(Qt::darkGreen));
    QCOMPARE(dialogs_->colour_dialogs, 2);
  }

  void aboutBoxIsNotModalAndHides() {
    ShowAndActivate();
    window_->showAbout();
    QVERIFY(About()->isVisible());
    // With no modal widget active, the main window goes on taking input while the box is open.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(About()->windowTitle(), QString(32, ' ') + "..::О программе::..");
    QCOMPARE(About()->size(), QSize(298, 213));
    auto* ok = About()->findChild<QPushButton*>("okButton");
    QVERIFY(ok != nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!About()->isVisible());
    // The box is shown again after each way of closing it, by its button and by close(), so
    // neither way may delete it.
    window_->showAbout();
    About()->close();
    QVERIFY(!About()->isVisible());
    window_->showAbout();
    QVERIFY(About()->isVisible());
  }

  void aboutBoxContents_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");  // an empty size: only the position is fixed
    QTest::addColumn<QString>("text");
    QTest::newRow("panel") << "panel" << QRect(8, 8, 281, 169) << QString();
    QTest::newRow("name") << "productName" << QRect(108, 16, 0, 0)
                          << QString("Название: \"Vorsel\". ");
    QTest::newRow("version") << "version" << QRect(108, 40, 0, 0) << QString("Версия: 2.3.");
    QTest::newRow("licence") << "licence" << QRect(108, 64, 0, 0) << QString("Лицензия: MIT.");
    QTest::newRow("comments") << "comments" << QRect(8, 100, 265, 26)
                              << QString("Назначение: архивация файлов кодами Хаффмана.");
    QTest::newRow("date") << "date" << QRect(118, 145, 0, 0) << QString("09 . 05 . 05 .");
    QTest::newRow("OK") << "okButton" << QRect(112, 184, 73, 22) << QString("OK");
  }
  void aboutBoxContents() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    // The parts are found by object name, so the names in the rows are a contract with the box:
    // renaming a part there breaks its row here.
    const auto* part = About()->findChild<QWidget*>(name);
    QVERIFY(part != nullptr);
    QCOMPARE(part->pos(), place.topLeft());
    // A QRect of width 0 and height 0 has an empty size, so for rows such as "productName" the
    // size is left to the font and only the position is compared.
    if (!place.size().isEmpty()) QCOMPARE(part->size(), place.size());
    if (const auto* label = qobject_cast<const QLabel*>(part)) QCOMPARE(label->text(), text);
    if (const auto* button = qobject_cast<const QPushButton*>(part)) {
      QCOMPARE(button->text(), text);
      QVERIFY(button->isFlat());
      QVERIFY(button->font().bold());
    }
    if (name == "panel") {
      // A lowered outer and a raised inner bevel: an etched groove.
      const auto* panel = qobject_cast<const QFrame*>(part);
      QVERIFY(panel != nullptr);
      QCOMPARE(panel->frameShape(), QFrame::Box);
      QCOMPARE(panel->frameShadow(), QFrame::Sunken);
    }
  }

  void helpOpensOurPageAndKeepsTheDirectory() {
    // The process first moves to a directory of the test's own. The comparison at the end would
    // then notice if showing the help changed it.
    QDir::setCurrent(folder_->Path(""));
    const QString before = QDir::currentPath();
    ShowAndActivate();
    window_->showHelp();
    QVERIFY(Help()->isVisible());
    // Over the main window, not in a corner of the screen.
    QVERIFY((Help()->geometry().center() - window_->geometry().center()).manhattanLength() <= 4);
    // The commands, what is shown and how far, and the mouse's gestures.
    for (const char* words :
         {"Кодировать", "F9", ".rtf", ".jpeg", "1 МБ", "Колесо", "Shift+колесо", "Ctrl+колесо"}) {
      // The word that is looked for also serves as the failure message, so a missing one is named
      // in the test's output.
      QVERIFY2(Help()->pageText().contains(QString::fromUtf8(words)), words);
    }
    QCOMPARE(QDir::currentPath(), before);
  }
};

}  // namespace vorsel::ui

// Widgets need a QApplication, which this macro creates before it runs the test's slots. The class
// has Q_OBJECT in a .cpp file, so the generated .moc file is included after it.
QTEST_MAIN(vorsel::ui::MainWindowTest)
#include "main_window_test.moc"
