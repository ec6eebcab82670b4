// The picture area on a bare window of its own: the centring and the growth
// step, the keypad and Ctrl+wheel zoom, the fit and the refit, the next-file
// lift and a picture restored in memory.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>
#include <memory>

#include "test_folder.h"
#include "ui/picture/image_view.h"
#include "ui/picture/picture_area.h"
#include "ui/picture/view_geometry.h"
#include "ui/state/view_state.h"

namespace vorsel::ui {
namespace {

// Every test builds a fresh Stage, drives the PictureArea through its calls, a window resize or a
// wheel event, and reads the result back from the geometry of the window and the view. No event
// loop runs between an action and its check, so the area has to finish its work within the call.
// The fit and full-screen modes pass through the ViewState that the Stage and the area share. The
// literal coordinates rest on this 600 x 400 client area with 47 pixels of bars at its top, so
// changing either moves the expected numbers.
const QSize kClient(600, 400);

// The whole screen counts, not its available part, so room kept for a task bar is included. It is
// a function because the screen can be asked for only once the application object exists, which is
// later than namespace constants are set up.
QSize ScreenSize() { return QGuiApplication::primaryScreen()->size(); }

// A window whose client area fills it, with the two bars at its top and the
// picture view under them, as the main window lays them out.
struct Stage {
  // Only the client is in the layout; the view and the bars are placed by hand in client
  // coordinates. The bars are stacked, 30 and then 17 pixels high, which gives the 47 pixels that
  // the expected places allow for.
  Stage() {
    auto* layout = new QVBoxLayout(&window);
    // Without this the style's margins would make the client smaller than the window, and the size
    // check against kClient would fail.
    layout->setContentsMargins(0, 0, 0, 0);
    client = new QWidget(&window);
    layout->addWidget(client);
    view = new ImageView(client);
    tool_bar = new QWidget(client);
    tool_bar->setGeometry(0, 0, kClient.width(), 30);
    status_bar = new QWidget(client);
    status_bar->setGeometry(0, 30, kClient.width(), 17);
    area = new PictureArea(&window, client, view, tool_bar, status_bar, state);
    // The size is set before the window is shown, since a hidden window passes its resize on to
    // the layout only when it appears. Until then the client does not have its 600 x 400.
    window.resize(kClient);
    window.show();
  }
  // The view at `size` without a picture, scaled as a zoom leaves it.
  void SetPictureSize(QSize size) const {
    view->setAutoSize(false);
    view->setStretch(true);
    view->resize(size);
    view->show();
  }

  // Held by value. The client is its child and the bars are children of the client, so Qt deletes
  // them with the window and the pointers below own nothing.
  QWidget window;
  QWidget* client;
  QWidget* tool_bar;
  QWidget* status_bar;
  ImageView* view;
  ViewState state;
  PictureArea* area;
};

// Qt Test runs the private slots by name: a slot ending in _data fills the table, and its partner
// runs once for each row, with a new Stage each time.
class PictureAreaTest : public QObject {
  Q_OBJECT

 private slots:
  void centringGrowsTheWindowForALargePicture_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("across");
    QTest::addColumn<bool>("down");
    QTest::newRow("smaller") << QSize(200, 100) << false << false;
    // Equality already counts as too large: a width of 600 in a client of 600 makes the window
    // grow.
    QTest::newRow("as wide") << QSize(600, 100) << true << false;
    QTest::newRow("as high") << QSize(200, 400) << false << true;
    QTest::newRow("larger both ways") << QSize(900, 900) << true << true;
  }
  void centringGrowsTheWindowForALargePicture() {
    QFETCH(QSize, picture);
    QFETCH(bool, across);
    QFETCH(bool, down);
    Stage stage;
    // The rows are chosen against this size, so a window system that forced another one would make
    // them meaningless.
    QCOMPARE(stage.client->size(), kClient);
    stage.SetPictureSize(picture);
    stage.area->centerImage();
    // Grown to the screen, frame included, at its edge; the window keeps the
    // other side.
    const QRect frame = stage.window.frameGeometry();
    const QSize screen = ScreenSize();
    if (across) {
      QCOMPARE(frame.width(), screen.width());
      QCOMPARE(frame.left(), 0);
    } else {
      QCOMPARE(stage.window.width(), kClient.width());
    }
    if (down) {
      QCOMPARE(frame.height(), screen.height());
      QCOMPARE(frame.top(), 0);
    } else {
      QCOMPARE(stage.window.height(), kClient.height());
    }
    // The picture is centred in the client area that the growth left; a
    // side at least as large starts at the left edge, or under the bars.
    const QSize client = stage.client->size();
    // The client is measured again after the growth, so a picture 600 wide is centred if the
    // screen gave it more room and starts at 0 if not. The small row traces to (600 - 200) / 2 =
    // 200 and (400 - 100) / 2 + 23 = 173.
    const int left = picture.width() < client.width() ? (client.width() - picture.width()) / 2 : 0;
    const int top =
        picture.height() < client.height() ? (client.height() - picture.height()) / 2 + 23 : 48;
    QCOMPARE(stage.view->pos(), QPoint(left, top));
  }

  void aResizeCentresThePicture() {
    Stage stage;
    stage.SetPictureSize({200, 100});
    stage.view->move(0, 0);
    // The client becomes 700 x 500, so the picture belongs at (700 - 200) / 2 = 250 and (500 -
    // 100) / 2 + 23 = 223.
    stage.window.resize(kClient + QSize(100, 100));
    QCOMPARE(stage.view->pos(), QPoint(250, 223));
  }

  // One step in divides by 0.9, 100 to 111 and 50 to 56; one step out multiplies by 0.9, 100 to 90
  // and 50 to 45. The last two rows each miss one half of the condition, the keypad modifier or a
  // zoom key, and keep the size.
  void onlyTheKeypadZooms_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QSize>("size");
    QTest::newRow("keypad +") << int(Qt::Key_Plus) << int(Qt::KeypadModifier) << QSize(111, 56);
    QTest::newRow("keypad −") << int(Qt::Key_Minus) << int(Qt::KeypadModifier) << QSize(90, 45);
    QTest::newRow("keypad + with Ctrl")
        << int(Qt::Key_Plus) << int(Qt::KeypadModifier | Qt::ControlModifier) << QSize(111, 56);
    QTest::newRow("+ of the main keys") << int(Qt::Key_Plus) << 0 << QSize(100, 50);
    QTest::newRow("keypad 5") << int(Qt::Key_5) << int(Qt::KeypadModifier) << QSize(100, 50);
  }
  void onlyTheKeypadZooms() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QSize, size);
    Stage stage;
    stage.SetPictureSize({100, 50});
    stage.area->zoomByKeypad(key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(stage.view->size(), size);
  }

  void ctrlWheelZoomsAroundThePointer_data() {
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("notches");
    QTest::addColumn<QRect>("after");
    // The picture's point under the pointer, (50, 25) of it, stays there.
    QTest::newRow("Ctrl, up") << int(Qt::ControlModifier) << 1 << QRect(95, 97, 111, 56);
    // The pointer at (150, 125) is at the middle of the picture. Zoomed in, 55.5 and 28 pixels lie
    // before it, which gives 95 and 97; zoomed out, 45 and 22.5 give 105 and 103.
    QTest::newRow("Ctrl, down") << int(Qt::ControlModifier) << -1 << QRect(105, 103, 90, 45);
    QTest::newRow("no Ctrl: no zoom") << 0 << 1 << QRect(100, 100, 100, 50);
  }
  void ctrlWheelZoomsAroundThePointer() {
    QFETCH(int, modifiers);
    QFETCH(int, notches);
    QFETCH(QRect, after);
    Stage stage;
    stage.SetPictureSize({100, 50});
    stage.view->move(100, 100);
    const QPoint at(150, 125);
    QWheelEvent wheel(at, stage.client->mapToGlobal(at), QPoint(),
                      QPoint(0, notches * QWheelEvent::DefaultDeltasPerStep), Qt::NoButton,
                      Qt::KeyboardModifiers(modifiers), Qt::NoScrollPhase, false);
    // The event goes to the client, not to the view, so its position is in client coordinates and
    // the area has to pick it up there.
    QApplication::sendEvent(stage.client, &wheel);
    QCOMPARE(stage.view->geometry(), after);
  }

  void fitFollowsTheBarsAndComesBack() {
    test_support::TestFolder folder;
    Stage stage;
    QString error;
    QVERIFY2(stage.view->loadFile(folder.WritePicture("big.bmp", {1200, 800}, "BMP"), &error),
             qPrintable(error));
    QSignalSpy marks(stage.area, &PictureArea::fitToWindowChanged);

    stage.area->toggleFitToWindow();
    // The expected values come from the geometry functions themselves, whose numbers have their
    // own tests; here only their use by the area is checked. The height becomes 345, which leaves
    // the picture at 51 under the bars.
    const QSize fitted = fitOnToggle({1200, 800}, kClient, false);
    QCOMPARE(stage.view->geometry(), QRect(fittedPlace(fitted, kClient, false), fitted));
    QVERIFY(stage.state.isFitToWindow());
    // With the bars hidden the picture is placed in the whole client area.
    stage.tool_bar->hide();
    // Hiding the tool bar alone is enough for this, as the status bar is still shown. The size
    // stays as it was fitted and only the place changes.
    stage.area->refitToMode();
    QCOMPARE(stage.view->pos(), fittedPlace(fitted, kClient, true));

    stage.area->toggleFitToWindow();
    QCOMPARE(stage.view->size(), QSize(1200, 800));
    QVERIFY(!stage.view->stretch());
    // Three calls give four signals, so a receiver must accept more than one signal for a call.
    // Only the first and the last value are fixed here.
    QCOMPARE(marks.size(), 4);
    QCOMPARE(marks.first().at(0).toBool(), true);
    QCOMPARE(marks.last().at(0).toBool(), false);
  }

  void refitOutsideFitModeChangesNothing() {
    Stage stage;
    stage.SetPictureSize({300, 200});
    stage.view->move(5, 7);
    QSignalSpy marks(stage.area, &PictureArea::fitToWindowChanged);
    stage.area->refitToMode();
    // Centring would have put the picture at (150, 123), so the odd place (5, 7) shows that
    // nothing moved it.
    QCOMPARE(stage.view->geometry(), QRect(5, 7, 300, 200));
    QVERIFY(marks.isEmpty());
  }

  void nextFileLiftIsForFullScreenOnly_data() {
    QTest::addColumn<bool>("full_screen");
    QTest::addColumn<int>("top");
    QTest::newRow("normal") << false << 100;
    QTest::newRow("full screen") << true << 70;
  }
  void nextFileLiftIsForFullScreenOnly() {
    QFETCH(bool, full_screen);
    QFETCH(int, top);
    Stage stage;
    stage.SetPictureSize({100, 50});
    stage.view->move(10, 100);
    // The mode is set in the shared state, with no call on the window, so the lift of 30 pixels
    // has to go by the state.
    if (full_screen) stage.state.enterFullScreen(stage.window.geometry());
    stage.area->liftNextFilePicture();
    QCOMPARE(stage.view->pos(), QPoint(10, top));
  }

  void aRestoredPictureIsShownOrRefused() {
    test_support::TestFolder folder;
    Stage stage;
    stage.view->hide();
    QString error;
    // Three hundred equal bytes are no picture. The refusal has to name the file in the error and
    // leave the hidden view hidden.
    QVERIFY(!stage.area->showRestored(QByteArray(300, 'x'), QStringLiteral("p.bmp.HUF"), &error));
    QVERIFY(error.contains(QStringLiteral("p.bmp.HUF")));
    QVERIFY(stage.view->isHidden());

    error.clear();
    folder.WritePicture("p.bmp", {200, 100}, "BMP");
    const QByteArray bmp = folder.Read("p.bmp");
    // The name is the same as in the refused call, so only the bytes decide between the two
    // results.
    QVERIFY2(stage.area->showRestored(bmp, QStringLiteral("p.bmp.HUF"), &error), qPrintable(error));
    QVERIFY(!stage.view->isHidden());
    QCOMPARE(stage.view->geometry(), QRect(200, 173, 200, 100));
  }
};

}  // namespace
}  // namespace vorsel::ui

// A QApplication is needed because the tests create widgets. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(vorsel::ui::PictureAreaTest)
#include "picture_area_test.moc"
