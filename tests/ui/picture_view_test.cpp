// The picture view of the main window driven offscreen: zoom by menu and
// keypad, the moves, the centring, the fit to the window with its
// proportions, full-screen mode, the drag and the scroll bars.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>
#include <cmath>
#include <memory>

#include "ui/main_window.h"
#include "ui/picture/image_view.h"
#include "ui/picture/view_geometry.h"
#include "ui/status_panels.h"
#include "window_test.h"

namespace vorsel::ui {

// Each test sizes the window or the picture view, triggers a menu action, key, wheel turn, drag or
// scroll bar, and compares the resulting geometry with numbers worked out by hand or with the
// program's own geometry functions. A slot ending in _data fills the rows for the test of the same
// name, and init and cleanup run around every row. The tests share the window and the folder of
// the fixture through window_ and folder_. Order matters in a test: resizing the window centres
// the picture, so the client area is set before the picture is placed.
class PictureViewTest : public test_support::WindowTest {
  Q_OBJECT

 private:
  ImageView& image() { return *Picture(); }
  // The lookup goes by object name, so the names given in the window and those in the tests have
  // to agree.
  QScrollBar* Bar(const char* name) { return window_->findChild<QScrollBar*>(name); }
  QSize ScreenSize() const { return QGuiApplication::primaryScreen()->size(); }

  // The menu bar's height is added because the client area lies below it. The comparison proves
  // that nothing else takes room from the client area; when it fails, it marks the test failed and
  // leaves only this helper.
  void SetClientSize(QSize size) {
    window_->resize(size.width(), size.height() + window_->menuBar()->height());
    QCOMPARE(ClientArea()->size(), size);
  }
  // The picture view at `size` without a picture, scaled as a zoom leaves it.
  void SetPictureSize(QSize size) {
    // These are the two settings that zoomScalesTheOpenedPictureAndCentresIt finds after a zoom:
    // automatic size off, stretching on.
    image().setAutoSize(false);
    image().setStretch(true);
    image().resize(size);
    image().show();
  }
  // Loads a picture of `size` into the picture view without the opener's centring.
  void LoadPicture(QSize size) {
    QString error;
    QVERIFY2(image().loadFile(folder_->WritePicture("p.bmp", size, "BMP"), &error),
             qPrintable(error));
    image().show();
    // A loaded picture starts at its own pixel size, which the fit tests rely on as the size to
    // come back to.
    QCOMPARE(image().size(), size);
  }
  // A bar that is visible but has all its top entries hidden counts as not shown, and so does a
  // hidden bar with visible entries.
  bool MenusShown() const {
    bool any_shown = false;
    for (QAction* top : window_->menuBar()->actions()) any_shown = any_shown || top->isVisible();
    return any_shown && window_->menuBar()->isVisible();
  }
  // One notch of the wheel over the picture at `at` (client coordinates).
  void TurnWheel(QPoint at, int notches, Qt::KeyboardModifiers modifiers) {
    // A wheel event carries the position relative to the widget that receives it. With the picture
    // at (100, 100), the client point (190, 145) becomes (90, 45).
    const QPoint on_picture = at - image().pos();
    QWheelEvent wheel(on_picture, image().mapToGlobal(on_picture), QPoint(),
                      QPoint(0, notches * QWheelEvent::DefaultDeltasPerStep), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    // sendEvent returns after the event has been handled, so the caller can compare positions at
    // once. Negative notches turn the wheel towards the user.
    QApplication::sendEvent(&image(), &wheel);
  }
  // The entry is found by its position, the fourth in the popup menu; an entry added above it or a
  // separator taken away shifts the index.
  QAction* PopupFitEntry() const { return ContextMenu()->actions().at(3); }

 private slots:
  void init() {
    SetUpWindow();
    ShowAndActivate();
  }
  void cleanup() { TearDownWindow(); }

  void zoomSteps_data() {
    QTest::addColumn<QString>("how");  // "menu in", "menu out" or "key"
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QSize>("from");
    QTest::addColumn<QSize>("to");
    // Without this modifier Qt reports the plus and minus of the main keyboard, which must not
    // zoom.
    const int keypad = Qt::KeypadModifier;
    // Exact halves go to the even neighbour.
    QTest::newRow("menu in, 62.5 to 62") << "menu in" << 0 << 0 << QSize(100, 50) << QSize(125, 62);
    // The menu enlarges by 1.25: 102 gives 127.5 and the even neighbour is 128, while 50 gives
    // 62.5 and goes down to 62.
    QTest::newRow("menu in, 127.5 to 128")
        << "menu in" << 0 << 0 << QSize(102, 50) << QSize(128, 62);
    // The way back is a factor of 0.8: 62 gives 49.6, which rounds to 50, so one step in and one
    // step out restore 100 x 50.
    QTest::newRow("menu out") << "menu out" << 0 << 0 << QSize(125, 62) << QSize(100, 50);
    QTest::newRow("keypad - from 15, 13.5 to 14")
        << "key" << int(Qt::Key_Minus) << keypad << QSize(15, 15) << QSize(14, 14);
    QTest::newRow("keypad - from 25, 22.5 to 22")
        << "key" << int(Qt::Key_Minus) << keypad << QSize(25, 25) << QSize(22, 22);
    // The keypad shrinks by 0.9, and 11 gives 9.9, rounded to 10. From 10 the next row expects no
    // change.
    QTest::newRow("keypad - from 11")
        << "key" << int(Qt::Key_Minus) << keypad << QSize(11, 11) << QSize(10, 10);
    QTest::newRow("keypad - at 10")
        << "key" << int(Qt::Key_Minus) << keypad << QSize(10, 10) << QSize(10, 10);
    // The upper limit is tested on the size before the step, not on the result: 9999 is still
    // below 10000, so the step is taken and 9999 / 0.9 = 11110 goes past it.
    QTest::newRow("keypad + from 9999")
        << "key" << int(Qt::Key_Plus) << keypad << QSize(9999, 10) << QSize(11110, 11);
    // One side at the limit stops both: the height of 10 would otherwise become 11.
    QTest::newRow("keypad + at 10000")
        << "key" << int(Qt::Key_Plus) << keypad << QSize(10000, 10) << QSize(10000, 10);
    // Further modifiers beside the keypad one make no difference: 100 / 0.9 rounds to 111 and 50 /
    // 0.9 to 56.
    QTest::newRow("keypad + with Shift and Ctrl")
        << "key" << int(Qt::Key_Plus)
        << int(Qt::KeypadModifier | Qt::ShiftModifier | Qt::ControlModifier) << QSize(100, 50)
        << QSize(111, 56);
    QTest::newRow("main keyboard +")
        << "key" << int(Qt::Key_Plus) << 0 << QSize(100, 50) << QSize(100, 50);
    QTest::newRow("main keyboard -")
        << "key" << int(Qt::Key_Minus) << 0 << QSize(100, 50) << QSize(100, 50);
  }
  void zoomSteps() {
    QFETCH(QString, how);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QSize, from);
    QFETCH(QSize, to);
    SetPictureSize(from);
    if (how == "menu in") {
      Action(Command::kZoomIn)->trigger();
    } else if (how == "menu out") {
      Action(Command::kZoomOut)->trigger();
    } else {
      // The key goes to the window, not to the picture view. The menu rows never get here, so
      // their key and modifiers of 0 are unused.
      QTest::keyClick(window_.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    }
    QCOMPARE(image().size(), to);
  }

  void zoomScalesTheOpenedPictureAndCentresIt() {
    SetClientSize({800, 600});
    Drop({folder_->WritePicture("p.bmp", {100, 50}, "BMP")});
    QVERIFY(image().autoSize());
    Action(Command::kZoomIn)->trigger();
    // Integer division drops the halves: x is 675 / 2 = 337, and y is 538 / 2 + 23 = 292.
    QCOMPARE(image().geometry(), QRect((800 - 125) / 2, (600 - 62) / 2 + 23, 125, 62));
    QVERIFY(!image().autoSize());
    QVERIFY(image().stretch());
    QVERIFY(!Action(Command::kFitToWindow)->isChecked());
  }

  void movesStepFifteenPixels_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QPoint>("step");
    // The arrows move the view over the picture, so the picture itself goes the opposite way.
    QTest::newRow("Up: down") << int(Qt::Key_Up) << QPoint(0, 15);
    QTest::newRow("Down: up") << int(Qt::Key_Down) << QPoint(0, -15);
    QTest::newRow("Left: right") << int(Qt::Key_Left) << QPoint(15, 0);
    QTest::newRow("Right: left") << int(Qt::Key_Right) << QPoint(-15, 0);
  }
  void movesStepFifteenPixels() {
    QFETCH(int, key);
    QFETCH(QPoint, step);
    SetPictureSize({100, 50});
    image().move(0, 0);
    // Three steps from the corner: no limit keeps the picture in view.
    for (int i = 0; i < 3; ++i) QTest::keyClick(window_.get(), Qt::Key(key));
    QCOMPARE(image().pos(), step * 3);
  }

  void centringPlacesThePicture_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QPoint>("place");
    QTest::newRow("200 x 100") << QSize(200, 100) << QPoint(300, 273);
    // The odd pixel is dropped before the 23 is added: 599 / 2 = 299 across, 499 / 2 + 23 = 272
    // down.
    QTest::newRow("odd remainders") << QSize(201, 101) << QPoint(299, 272);
    QTest::newRow("as wide as the client") << QSize(800, 100) << QPoint(0, 273);
    // Plain centring would give (800 - 1000) / 2 = -100; the left edge is held at 0 instead, so
    // the picture's beginning stays in view.
    QTest::newRow("wider than the client") << QSize(1000, 100) << QPoint(0, 273);
  }
  void centringPlacesThePicture() {
    QFETCH(QSize, picture);
    QFETCH(QPoint, place);
    // A first width of 790 makes the later call a real change of size; setting 800 x 600 twice
    // would bring no second resize and so no centring.
    SetClientSize({790, 600});
    SetPictureSize(picture);
    SetClientSize({800, 600});  // every resize centres the picture
    QCOMPARE(image().pos(), place);
  }

  void fitOnAndOffKeepsProportions_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("fitted");
    // In a client area of 600 x 400: the height is limited to 345 when it is
    // at least 400, the width to 600 when it is more.
    QTest::newRow("fits") << QSize(200, 100) << QSize(200, 100);
    QTest::newRow("wider") << QSize(1200, 200) << QSize(600, 100);
    // The height sets the scale: 345 / 600 = 0.575, and 150 * 0.575 = 86.25 rounds to 86.
    QTest::newRow("taller") << QSize(150, 600) << QSize(86, 345);
    QTest::newRow("both, the width limits more") << QSize(1200, 500) << QSize(600, 250);
    // Of the two scales the smaller wins: 600 / 800 = 0.75 for the width against 345 / 800 = 0.43
    // for the height, so both sides become 345.
    QTest::newRow("both, the height limits more") << QSize(800, 800) << QSize(345, 345);
    QTest::newRow("exactly as tall") << QSize(100, 400) << QSize(86, 345);
    // 399 is more than 345 but below the 400 at which the height limit begins, so the picture
    // keeps its size.
    QTest::newRow("a pixel lower") << QSize(100, 399) << QSize(100, 399);
  }
  void fitOnAndOffKeepsProportions() {
    QFETCH(QSize, picture);
    QFETCH(QSize, fitted);
    SetClientSize({600, 400});
    LoadPicture(picture);
    // An arbitrary place off the centre, so that the comparison below passes only if the fit
    // itself moves the picture.
    image().move(7, 9);

    Action(Command::kFitToWindow)->trigger();
    const QPoint place = fittedPlace(fitted, {600, 400}, false);
    QCOMPARE(image().geometry(), QRect(place, fitted));
    QVERIFY(Action(Command::kFitToWindow)->isChecked());
    QVERIFY(Action(Command::kFitToWindow)->isChecked());
    QVERIFY(PopupFitEntry()->isChecked());

    // Switched on in the main menu and off in the popup, since the two entries must agree.
    // Switching off brings back the loaded size but leaves the top left corner where the fit put
    // it.
    PopupFitEntry()->trigger();
    QCOMPARE(image().geometry(), QRect(place, picture));
    QVERIFY(!Action(Command::kFitToWindow)->isChecked());
    QVERIFY(!Action(Command::kFitToWindow)->isChecked());
    QVERIFY(!PopupFitEntry()->isChecked());
  }

  // A fit that is not centred leaves a strip on one side and cuts the
  // picture off on the other.
  void fitIsCentredInEachMode() {
    SetClientSize({600, 400});
    LoadPicture({500, 1200});
    Action(Command::kFitToWindow)->trigger();
    // The sizes are read anew at each call, so every comparison uses the picture and client area
    // of the mode the window is in at that moment. Only the place is checked here, not the fitted
    // size.
    const auto centred = [this](bool full_screen) {
      return fittedPlace(image().size(), ClientArea()->size(), full_screen);
    };
    QCOMPARE(image().pos(), centred(false));
    QTest::keyClick(window_.get(), Qt::Key_Return);
    QVERIFY(window_->isFullScreen());
    QCOMPARE(ClientArea()->size(), ScreenSize());
    QCOMPARE(image().pos(), centred(true));
    QTest::keyClick(window_.get(), Qt::Key_Escape);
    QVERIFY(!window_->isFullScreen());
    // The picture as tall as the screen grows the window again; the fit
    // that follows is centred in the client area as it then is.
    QCOMPARE(image().pos(), centred(false));
  }

  void wheelScrollsALargerPicture_data() {
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPoint>("moved");
    // The number of lines a notch is a system setting, so it is asked for here; with three lines
    // the step is 60 pixels.
    const int step = 20 * QApplication::wheelScrollLines();  // a bar's step a line
    QTest::newRow("down") << int{Qt::NoModifier} << QPoint(0, -step);
    QTest::newRow("Shift: across") << int{Qt::ShiftModifier} << QPoint(-step, 0);
  }
  void wheelScrollsALargerPicture() {
    QFETCH(int, modifiers);
    QFETCH(QPoint, moved);
    SetClientSize({600, 400});
    LoadPicture({1600, 1000});
    // Loading does not say where the picture lies; from the corner both bars stand at 0 and the
    // moves can be compared directly.
    image().move(0, 0);
    QVERIFY(Bar("verticalScrollBar")->isVisible() && Bar("horizontalScrollBar")->isVisible());
    TurnWheel({100, 100}, -1, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(image().pos(), moved);
    // A bar's value is the picture's position with the sign turned: a picture at y = -60 belongs
    // to a value of 60.
    QCOMPARE(Bar("horizontalScrollBar")->value(), -moved.x());
    QCOMPARE(Bar("verticalScrollBar")->value(), -moved.y());
    TurnWheel({100, 100}, 1, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(image().pos(), QPoint(0, 0));
  }

  void ctrlWheelZoomsAroundThePointer() {
    SetClientSize({600, 400});
    LoadPicture({180, 90});
    image().move(100, 100);
    const QPoint pointer(190, 145);  // the picture's middle
    TurnWheel(pointer, 1, Qt::ControlModifier);
    // The wheel takes the keypad's step: 180 x 90 becomes 200 x 100. Around the middle, the corner
    // then moves from (100, 100) to (90, 95), which keeps the centre, and the notch back restores
    // both size and place.
    QCOMPARE(image().size(), keypadZoomedIn({180, 90}).value());
    QCOMPARE(image().geometry().center(), QRect(100, 100, 180, 90).center());
    TurnWheel(pointer, -1, Qt::ControlModifier);
    QCOMPARE(image().size(), QSize(180, 90));
    QCOMPARE(image().pos(), QPoint(100, 100));
  }

  void fullScreenInAndOutRestoresTheWindow() {
    const QRect bounds(40, 30, 600, 400);
    window_->setGeometry(bounds);
    SetPictureSize({100, 50});

    QTest::keyClick(window_.get(), Qt::Key_Return);
    QVERIFY(window_->isFullScreen());
    QVERIFY(window_->isFullScreen());
    QVERIFY(!MenusShown());
    QVERIFY(ToolBar()->isHidden());
    QVERIFY(Panels()->isHidden());
    QCOMPARE(ClientArea()->size(), ScreenSize());

    // The keys of the hidden menu entries keep working.
    const QPoint place = image().pos();
    QTest::keyClick(window_.get(), Qt::Key_Up);
    QCOMPARE(image().pos(), place + QPoint(0, 15));
    QTest::keyClick(window_.get(), Qt::Key_Minus, Qt::KeypadModifier);
    QCOMPARE(image().size(), QSize(90, 45));
    QTest::keyClick(window_.get(), Qt::Key_N, Qt::ControlModifier);
    QVERIFY(Action(Command::kFitToWindow)->isChecked());
    // The second Ctrl+N switches the fit off again, so that leaving full screen is tested without
    // a refit.
    QTest::keyClick(window_.get(), Qt::Key_N, Qt::ControlModifier);

    QTest::keyClick(window_.get(), Qt::Key_Escape);
    QVERIFY(!window_->isFullScreen());
    QVERIFY(!window_->isFullScreen());
    QVERIFY(MenusShown());
    QVERIFY(!ToolBar()->isHidden());
    QVERIFY(!Panels()->isHidden());
    // The window system may apply the old bounds with a delay, so this comparison is repeated
    // until it holds or times out.
    QTRY_COMPARE(window_->geometry(), bounds);
  }

  void maximizedWindowComesBackNormalWithItsSize() {
    SetPictureSize({100, 50});
    window_->showMaximized();
    QTRY_VERIFY(window_->isMaximized());
    const QRect maximized = window_->geometry();

    Action(Command::kFullScreen)->trigger();
    QVERIFY(window_->isFullScreen());
    Action(Command::kFullScreen)->trigger();

    QVERIFY(!window_->isMaximized());
    QVERIFY(!window_->isFullScreen());
    // The window comes back in the normal state, yet with the geometry it had while maximized, not
    // the one from before.
    QTRY_COMPARE(window_->geometry(), maximized);
  }

  void tallPictureInFullScreenGoesTwentyPixelsHigher() {
    Action(Command::kFullScreen)->trigger();
    // The offscreen platform keeps a frame around a full-screen window; fit
    // the frame to the screen, so that the window has the screen's size.
    const QRect frame = window_->frameGeometry();
    const QRect inner = window_->geometry();
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                           frame.right() - inner.right(), frame.bottom() - inner.bottom());
    window_->setGeometry(QGuiApplication::primaryScreen()->geometry() - margins);
    const QRect covering = window_->geometry();

    // Read only after the window covers the screen, because the picture has to be exactly as tall
    // as the client area at the moment it is opened.
    const int client_height = ClientArea()->height();
    window_->openDroppedFiles({folder_->WritePicture("tall.bmp", {50, client_height}, "BMP")});
    QCOMPARE(window_->geometry(), covering);
    QCOMPARE(image().y(), 28);
  }

  void nextFileInFullScreenLiftsThePicture() {
    const QString first = folder_->WritePicture("a.bmp", {200, 100}, "BMP");
    // This file is never passed to the window; the next-file command has to find it in the folder
    // of the first.
    folder_->WritePicture("b.bmp", {200, 100}, "BMP");
    window_->openDroppedFiles({first});
    Action(Command::kFullScreen)->trigger();
    Action(Command::kNextFile)->trigger();
    QCOMPARE(PanelText(commands::Panel::kFileName), QString("b.bmp"));
    const int centred = (ClientArea()->height() - 100) / 2 + 23;
    QCOMPARE(image().y(), centred - 30);
  }

  void fullScreenRefreshesTheFit() {
    const QRect bounds(40, 30, 600, 400 + window_->menuBar()->height());
    window_->setGeometry(bounds);
    LoadPicture({200, 900});
    Action(Command::kFitToWindow)->trigger();
    // 345 / 900 of the width of 200 is 76.67, rounded to 77.
    QCOMPARE(image().size(), QSize(77, 345));

    // Full screen: the whole screen height, and the top at 0 for a picture
    // as tall as the screen.
    Action(Command::kFullScreen)->trigger();
    const int screen_height = ScreenSize().height();
    // nearbyint rounds exact halves to the even neighbour by default, as the zoom rows expect too.
    const int fitted_width = int(std::nearbyint(200.0 * screen_height / 900));
    QCOMPARE(image().size(), QSize(fitted_width, screen_height));
    QCOMPARE(image().y(), 0);

    // Back: the refit runs while the flag still says full screen, so the
    // height takes the whole client height, without the margin of 55.
    Action(Command::kFullScreen)->trigger();
    QCOMPARE(ClientArea()->height(), 400);
    // 200 * 400 / 900 = 88.89 gives 89; a refit with the margin would give 77 x 345 again.
    QCOMPARE(image().size(), QSize(89, 400));
    QVERIFY(Action(Command::kFitToWindow)->isChecked());
  }

  void dragKeepsTheGrabbedPoint_data() {
    QTest::addColumn<QPoint>("offset");
    QTest::newRow("right and down") << QPoint(50, 40);
    QTest::newRow("left and up") << QPoint(-30, -20);
    // From x = 300, where the picture is centred, this ends at -50: a drag may take the picture
    // past the client's edge.
    QTest::newRow("partly out of view") << QPoint(-350, 0);
  }
  void dragKeepsTheGrabbedPoint() {
    QFETCH(QPoint, offset);
    SetClientSize({800, 600});
    Drop({folder_->WritePicture("p.bmp", {200, 100}, "BMP")});
    const QPoint start = image().pos();
    const QPoint grab(30, 20);
    QTest::mousePress(&image(), Qt::LeftButton, {}, grab);
    QCOMPARE(image().cursor().shape(), Qt::ClosedHandCursor);
    // Two moves: the second goes on from where the first left the picture.
    QTest::mouseMove(&image(), grab + offset / 2);
    // Positions are relative to the picture, which the first move has already shifted by offset /
    // 2. The rest of the offset is therefore added to the grab point alone, and both moves add up
    // to the whole offset.
    QTest::mouseMove(&image(), grab + offset - offset / 2);
    // After the moves the grabbed point lies under the pointer again, so the release at this place
    // adds no further shift.
    QTest::mouseRelease(&image(), Qt::LeftButton, {}, grab);
    QCOMPARE(image().pos(), start + offset);
    QCOMPARE(image().cursor().shape(), Qt::PointingHandCursor);
  }

  void scrollBarsReachThePicture_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("across");
    QTest::addColumn<bool>("down");
    QTest::newRow("fits") << QSize(200, 100) << false << false;
    QTest::newRow("wider than the screen") << QSize(1200, 100) << true << false;
    QTest::newRow("taller than the screen") << QSize(100, 1200) << false << true;
    QTest::newRow("larger than the screen") << QSize(1200, 1200) << true << true;
  }
  void scrollBarsReachThePicture() {
    QFETCH(QSize, picture);
    QFETCH(bool, across);
    QFETCH(bool, down);
    Drop({folder_->WritePicture("p.bmp", picture, "BMP")});
    QScrollBar* horizontal = Bar("horizontalScrollBar");
    QScrollBar* vertical = Bar("verticalScrollBar");
    QCOMPARE(horizontal->isVisible(), across);
    QCOMPARE(vertical->isVisible(), down);
    // The place the opener chose must come back when both bars return to 0 below.
    const QPoint placed = image().pos();
    // At the end of each bar the picture's far edge meets the view's edge.
    const QSize client = ClientArea()->size();
    if (across) {
      horizontal->setValue(horizontal->maximum());
      // QRect::right() is the last pixel inside, hence the + 1. When both bars are shown, the
      // vertical one covers a strip of the client area, and the picture's edge has to stop before
      // it.
      QCOMPARE(image().geometry().right() + 1, client.width() - (down ? vertical->width() : 0));
    }
    if (down) {
      vertical->setValue(vertical->maximum());
      QCOMPARE(image().geometry().bottom() + 1,
               client.height() - (across ? horizontal->height() : 0));
    }
    horizontal->setValue(0);
    vertical->setValue(0);
    QCOMPARE(image().pos(), placed);

    // The borderless full-screen window does not scroll.
    Action(Command::kFullScreen)->trigger();
    QVERIFY(!horizontal->isVisible());
    QVERIFY(!vertical->isVisible());
  }

  void movingThePictureOutOfViewShowsABar() {
    SetClientSize({800, 600});
    Drop({folder_->WritePicture("p.bmp", {200, 100}, "BMP")});
    QScrollBar* horizontal = Bar("horizontalScrollBar");
    image().move(-30, image().y());
    // The bar appears over the client area without resizing it, so nothing
    // re-centres the picture.
    QCOMPARE(ClientArea()->size(), QSize(800, 600));
    QCOMPARE(image().x(), -30);
    QVERIFY(horizontal->isVisible());
    // The range is the part that sticks out: 30 pixels on the left. The bar stands at its end
    // because all of them are hidden before the view's start.
    QCOMPARE(horizontal->maximum(), 30);
    QCOMPARE(horizontal->value(), 30);
    horizontal->setValue(0);
    QCOMPARE(image().x(), 0);
    // At x = 0 the whole picture is in view and a newly computed range would be 0; shrinking it
    // now would take the bar away in the middle of scrolling.
    QCOMPARE(horizontal->maximum(), 30);  // the range holds while scrolling
  }
};

}  // namespace vorsel::ui

// Creates the QApplication that the widgets need and runs the private slots as tests. The include
// after it brings in the meta-object code, needed here because the Q_OBJECT class is defined in a
// .cpp file.
QTEST_MAIN(vorsel::ui::PictureViewTest)
#include "picture_view_test.moc"
