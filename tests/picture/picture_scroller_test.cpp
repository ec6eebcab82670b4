// The scroll bars over the client area: the range of each axis as a table,
// then the bars over plain widgets: when they show, where they lie, and a
// scroll that moves the picture and keeps the range.
#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include "ui/picture/picture_scroller.h"

namespace vorsel::ui {

// Checks first the arithmetic of one axis through axisFor, then a PictureScroller that watches
// plain widgets and sets its bars from their geometry. Data runs both ways: moving, resizing or
// hiding the picture updates the bars, and setting a bar's value moves the picture, which must not
// disturb the range. The checks follow each change directly, so the scroller has to react within
// the call that made it.
class PictureScrollerTest : public QObject {
  Q_OBJECT

 private slots:
  // The range is the span that covers both the home view and the picture, less the 400 of the
  // view; the position is how far the view's start lies into that span. A picture from -50 to 550
  // spans 600, which gives range 200 and position 50.
  void axisCoversTheHomeViewAndThePicture_data() {
    QTest::addColumn<int>("home");
    QTest::addColumn<int>("picture_start");
    QTest::addColumn<int>("picture_length");
    QTest::addColumn<bool>("has_picture");
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("position");
    // A view of 400 in every row.
    QTest::newRow("picture inside the view") << 0 << 100 << 200 << true << 0 << 0;
    QTest::newRow("picture as long as the view") << 0 << 0 << 400 << true << 0 << 0;
    QTest::newRow("beyond the far edge") << 0 << 300 << 250 << true << 150 << 0;
    QTest::newRow("before the near edge") << 0 << -120 << 200 << true << 120 << 120;
    QTest::newRow("larger on both sides") << 0 << -50 << 600 << true << 200 << 50;
    // The home is where the unscrolled view now lies, and it moves with the picture. By the same
    // reckoning, a picture of 250 scrolled from 300 to 150 lies wholly in view, and only a home at
    // -150 keeps the range of 150 and with it the way back.
    QTest::newRow("scrolled: the home moved too") << -100 << -100 << 600 << true << 200 << 100;
    QTest::newRow("a hidden picture needs no bar") << 0 << -500 << 2000 << false << 0 << 0;
  }
  void axisCoversTheHomeViewAndThePicture() {
    QFETCH(int, home);
    QFETCH(int, picture_start);
    QFETCH(int, picture_length);
    QFETCH(bool, has_picture);
    QFETCH(int, range);
    QFETCH(int, position);
    const ScrollAxis axis = axisFor(home, 400, picture_start, picture_length, has_picture);
    QCOMPARE(axis.range(), range);
    QCOMPARE(axis.position(), position);
  }

  void barsShowOnlyForAPictureBeyondTheClientArea() {
    // The parent is declared before its children here and in the tests below. Locals are destroyed
    // in reverse, so the children leave the parent first; otherwise it would try to delete objects
    // that live on the stack. The scroller comes last, so it goes while its widgets still exist.
    QWidget client;
    client.resize(400, 300);
    QWidget top_bars(&client);
    top_bars.setGeometry(0, 0, 400, 47);
    QWidget picture(&client);
    picture.setGeometry(100, 100, 200, 100);
    PictureScroller scroller(&client, &picture, &top_bars);
    client.show();
    // isVisibleTo asks whether the bar would show along with the client, so the answer does not
    // depend on the window being on the screen.
    QVERIFY(!scroller.horizontalBar()->isVisibleTo(&client));
    QVERIFY(!scroller.verticalBar()->isVisibleTo(&client));

    // Wider than the client area: the horizontal bar lies over the bottom
    // edge, under the view it shortens.
    picture.setGeometry(-50, 100, 600, 100);
    QScrollBar* across = scroller.horizontalBar();
    QVERIFY(across->isVisibleTo(&client));
    QVERIFY(!scroller.verticalBar()->isVisibleTo(&client));
    QCOMPARE(across->geometry(),
             QRect(0, 300 - across->height(), 400, across->sizeHint().height()));
    // The picture runs from -50 to 550, a span of 600 against a view of 400, and the view starts
    // 50 into it.
    QCOMPARE(across->maximum(), 200);
    QCOMPARE(across->value(), 50);

    // Taller too: the vertical bar starts under the top bars.
    picture.setGeometry(-50, 60, 600, 400);
    QScrollBar* down = scroller.verticalBar();
    QVERIFY(down->isVisibleTo(&client));
    QCOMPARE(down->geometry().top(), 47);
    // QRect::right() is the last column inside the rectangle, so 399 means flush with the edge of
    // a client 400 wide.
    QCOMPARE(down->geometry().right(), 399);

    picture.hide();
    QVERIFY(!across->isVisibleTo(&client));
    QVERIFY(!down->isVisibleTo(&client));
  }

  // The square between the bars shows neither the picture under it nor the
  // client area's own colour, but the window's background, as the bars do.
  void cornerBetweenTheBarsHasTheWindowsColour() {
    QWidget window;
    window.resize(400, 300);
    QWidget client(&window);
    client.resize(400, 300);
    QPalette black = client.palette();
    black.setColor(QPalette::Window, Qt::black);
    // Children inherit this palette, so a corner filled with its inherited window colour would
    // come out black. With the green picture, each wrong source has a colour of its own.
    client.setPalette(black);
    client.setAutoFillBackground(true);
    QWidget top_bars(&client);
    top_bars.setGeometry(0, 0, 400, 47);
    QWidget picture(&client);
    QPalette green = picture.palette();
    green.setColor(QPalette::Window, Qt::green);
    picture.setPalette(green);
    picture.setAutoFillBackground(true);
    picture.setGeometry(0, 0, 300, 200);
    PictureScroller scroller(&client, &picture, &top_bars);
    window.show();
    // A picture 300 wide needs no horizontal bar, and the corner belongs only where both bars
    // meet.
    QVERIFY(!scroller.corner()->isVisibleTo(&client));

    picture.setGeometry(-50, 0, 900, 900);  // under the corner
    const QScrollBar* across = scroller.horizontalBar();
    const QScrollBar* down = scroller.verticalBar();
    QVERIFY(across->isVisibleTo(&client) && down->isVisibleTo(&client));
    QVERIFY(scroller.corner()->isVisibleTo(&client));
    QCOMPARE(scroller.corner()->geometry(),
             QRect(across->geometry().right() + 1, down->geometry().bottom() + 1, down->width(),
                   across->height()));
    QCOMPARE(scroller.corner()->geometry().bottomRight(), QPoint(399, 299));
    const QImage shown = client.grab().toImage();
    // The sample is taken from the size of the grabbed image, not from 400 x 300, because a scaled
    // display gives more pixels. Two pixels in from the end is still inside the corner.
    QCOMPARE(shown.pixelColor(shown.width() - 2, shown.height() - 2),
             window.palette().color(QPalette::Window));

    picture.setGeometry(-50, 100, 900, 100);  // wider only
    QVERIFY(!scroller.corner()->isVisibleTo(&client));
  }

  void aScrollMovesThePictureAndKeepsTheRange() {
    QWidget client;
    client.resize(400, 300);
    QWidget top_bars(&client);
    top_bars.setGeometry(0, 0, 400, 47);
    QWidget picture(&client);
    picture.setGeometry(0, 100, 700, 100);
    PictureScroller scroller(&client, &picture, &top_bars);
    client.show();
    QScrollBar* across = scroller.horizontalBar();
    QCOMPARE(across->maximum(), 300);

    // Setting the value moves the picture, and that move makes the scroller work out its bars
    // again. The range must come out as 300 and the value as 120, or the bar would jump while it
    // is being dragged.
    across->setValue(120);
    QCOMPARE(picture.x(), -120);
    QCOMPARE(across->maximum(), 300);
    QCOMPARE(across->value(), 120);
    across->setValue(300);
    QCOMPARE(picture.x(), -300);
    // Going back to 0 has to restore the exact starting place, so no offset may build up over
    // several scrolls.
    across->setValue(0);
    QCOMPARE(picture.x(), 0);
  }

  void offWhileDisabled() {
    QWidget client;
    client.resize(400, 300);
    QWidget top_bars(&client);
    top_bars.setGeometry(0, 0, 400, 47);
    QWidget picture(&client);
    picture.setGeometry(0, 0, 900, 900);
    PictureScroller scroller(&client, &picture, &top_bars);
    client.show();
    QVERIFY(scroller.horizontalBar()->isVisibleTo(&client));
    scroller.setEnabled(false);
    QVERIFY(!scroller.horizontalBar()->isVisibleTo(&client));
    QVERIFY(!scroller.verticalBar()->isVisibleTo(&client));
    // The picture has not moved since the bars went off, so enabling has to work them out anew
    // without waiting for a change of geometry.
    scroller.setEnabled(true);
    QVERIFY(scroller.horizontalBar()->isVisibleTo(&client));
    QVERIFY(scroller.verticalBar()->isVisibleTo(&client));
  }
};

}  // namespace vorsel::ui

// The application object is needed for the widgets, though the axis table alone would do without
// one.
QTEST_MAIN(vorsel::ui::PictureScrollerTest)
#include "picture_scroller_test.moc"
