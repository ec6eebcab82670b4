// The zoom steps and the fit to the window, as tables of sizes.
#include <QSize>
#include <QTest>
#include <optional>

#include "ui/picture/view_geometry.h"

namespace vorsel::ui {
namespace {

// An invalid QSize in a table stands for "no step".
QSize OrNothing(std::optional<QSize> size) { return size.value_or(QSize()); }

}  // namespace

// Each table feeds one function of the view geometry, which takes sizes and returns a size, a
// place or nothing, so no row depends on another. The row names give the exact value before
// rounding where rounding decides the result.
class ViewGeometryTest : public QObject {
  Q_OBJECT

 private slots:
  // Both sides are multiplied by 1.25 separately, and an exact half goes to the even neighbour: 50
  // gives 62.5 and then 62, while 102 gives 127.5 and then 128. Plain rounding up of halves would
  // fail the first row.
  void menuZoomIn_data() {
    QTest::addColumn<QSize>("before");
    QTest::addColumn<QSize>("after");
    QTest::newRow("62.5 to even 62") << QSize(100, 50) << QSize(125, 62);
    QTest::newRow("127.5 to even 128, 12.5 to 12") << QSize(102, 10) << QSize(128, 12);
    QTest::newRow("126.25 down, 128.75 up") << QSize(101, 103) << QSize(126, 129);
    // A side of 2 gives 2.5 and falls back to 2, so sides of 1 or 2 pixels do not grow however
    // often the step is repeated.
    QTest::newRow("2.5 to 2, 7.5 to 8") << QSize(2, 6) << QSize(2, 8);
    QTest::newRow("one pixel stays") << QSize(1, 1) << QSize(1, 1);
  }
  void menuZoomIn() {
    QFETCH(QSize, before);
    QFETCH(QSize, after);
    QCOMPARE(zoomedIn(before), after);
  }

  // Both sides are multiplied by 0.8. The results are fifths, so an exact half cannot occur here
  // and the rule for halves plays no part.
  void menuZoomOut_data() {
    QTest::addColumn<QSize>("before");
    QTest::addColumn<QSize>("after");
    QTest::newRow("exact") << QSize(100, 50) << QSize(80, 40);
    QTest::newRow("80.8 up, 49.6 up") << QSize(101, 62) << QSize(81, 50);
    QTest::newRow("2.4 down") << QSize(3, 3) << QSize(2, 2);
    // The sides give 0.8 and 1.6, which round back to 1 and 2, so repeated steps cannot shrink a
    // side to nothing.
    QTest::newRow("0.8 keeps one pixel") << QSize(1, 2) << QSize(1, 2);
    QTest::newRow("undoes a zoom in") << QSize(125, 60) << QSize(100, 48);
  }
  void menuZoomOut() {
    QFETCH(QSize, before);
    QFETCH(QSize, after);
    QCOMPARE(zoomedOut(before), after);
  }

  // This step divides by 0.9, unlike the 1.25 of the menu, and it can be refused. The limit
  // applies to the width before the step, so 9999 may still grow to 11110, beyond the limit
  // itself.
  void keypadZoomIn_data() {
    QTest::addColumn<QSize>("before");
    QTest::addColumn<QSize>("after");
    QTest::newRow("9999 to 11110") << QSize(9999, 9) << QSize(11110, 10);
    QTest::newRow("11108.9 up, 1.1 down") << QSize(9998, 1) << QSize(11109, 1);
    QTest::newRow("from a small width") << QSize(9, 90) << QSize(10, 100);
    QTest::newRow("at 10000 nothing") << QSize(10000, 50) << QSize();
    QTest::newRow("above 10000 nothing") << QSize(11110, 10) << QSize();
  }
  void keypadZoomIn() {
    QFETCH(QSize, before);
    QFETCH(QSize, after);
    QCOMPARE(OrNothing(vorsel::ui::keypadZoomedIn(before)), after);
  }

  // The step multiplies by 0.9 with halves to even: 15 gives 13.5 and then 14, 25 gives 22.5 and
  // then 22. A width of 11 may still shrink to 10, where the steps end.
  void keypadZoomOut_data() {
    QTest::addColumn<QSize>("before");
    QTest::addColumn<QSize>("after");
    QTest::newRow("13.5 to 14, 22.5 to 22") << QSize(15, 25) << QSize(14, 22);
    QTest::newRow("9.9 up, 31.5 to 32") << QSize(11, 35) << QSize(10, 32);
    // The exact product is 15099493.5, whose even neighbour is the upper one, while 40.5 beside it
    // goes down to 40.
    QTest::newRow("large half to even") << QSize(16777215, 45) << QSize(15099494, 40);
    QTest::newRow("at 10 nothing") << QSize(10, 100) << QSize();
    QTest::newRow("below 10 nothing") << QSize(9, 100) << QSize();
    // A height of 5 is below the limit of 10 but does not stop the step; 4.5 goes to the even 4.
    QTest::newRow("only the width is tested") << QSize(100, 5) << QSize(90, 4);
  }
  void keypadZoomOut() {
    QFETCH(QSize, before);
    QFETCH(QSize, after);
    QCOMPARE(OrNothing(vorsel::ui::keypadZoomedOut(before)), after);
  }

  void fitOnToggle_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<bool>("full_screen");
    QTest::addColumn<QSize>("fitted");
    const QSize client(800, 600);
    // In normal mode a picture at least as tall as the client is fitted to the client's height
    // less 55. Here that is 545, and the width follows as 400 x 545 / 600 = 363.
    QTest::newRow("as tall as the client: height 545")
        << QSize(400, 600) << client << false << QSize(363, 545);
    // This picture is taller than 545 yet keeps its size, since the test is against the full 600
    // and the margin counts only once a fit is needed.
    QTest::newRow("a pixel lower: unchanged")
        << QSize(400, 599) << client << false << QSize(400, 599);
    QTest::newRow("full screen: no margin")
        << QSize(800, 1200) << QSize(1024, 768) << true << QSize(512, 768);
    QTest::newRow("full screen, as tall: unchanged")
        << QSize(400, 600) << client << true << QSize(400, 600);
    QTest::newRow("wider only") << QSize(1600, 300) << client << false << QSize(800, 150);
    QTest::newRow("as wide as the client: unchanged")
        << QSize(800, 300) << client << false << QSize(800, 300);
    // The smaller of the two factors is used: 800 / 2000 = 0.4 against 545 / 1000 = 0.545. The
    // next row turns this round, with 0.8 for the width and 0.454 for the height.
    QTest::newRow("both, the width limits most")
        << QSize(2000, 1000) << client << false << QSize(800, 400);
    QTest::newRow("both, the height limits most")
        << QSize(1000, 1200) << client << false << QSize(454, 545);
    QTest::newRow("smaller: unchanged") << QSize(200, 100) << client << false << QSize(200, 100);
    // The factor of 0.08 would leave no height at all, so the result is held at one pixel.
    QTest::newRow("thin line keeps a pixel") << QSize(10000, 1) << client << false << QSize(800, 1);
    // The height left is 40 - 55 = -15, and the result still has to be a valid size.
    QTest::newRow("client below the margin")
        << QSize(100, 100) << QSize(300, 40) << false << QSize(1, 1);
  }
  void fitOnToggle() {
    QFETCH(QSize, picture);
    QFETCH(QSize, client);
    QFETCH(bool, full_screen);
    QFETCH(QSize, fitted);
    // The slot has the same name as the free function and hides it inside the class, so the call
    // needs its full qualification.
    QCOMPARE(vorsel::ui::fitOnToggle(picture, client, full_screen), fitted);
  }

  // Opening differs from the toggle in two ways: the height must be larger than the client's, not
  // merely equal, and the margin is 20 instead of 55. A height of 601 gives 580 and a width of 400
  // x 580 / 601 = 386.
  void fitOnOpen_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<bool>("full_screen");
    QTest::addColumn<QSize>("fitted");
    const QSize client(800, 600);
    QTest::newRow("as tall as the client: unchanged")
        << QSize(400, 600) << client << false << QSize(400, 600);
    QTest::newRow("taller: height 580") << QSize(400, 601) << client << false << QSize(386, 580);
    QTest::newRow("taller, full screen: height 600")
        << QSize(400, 601) << client << true << QSize(399, 600);
    QTest::newRow("wider only") << QSize(1600, 300) << client << false << QSize(800, 150);
    QTest::newRow("both, the width limits most")
        << QSize(2000, 1000) << client << false << QSize(800, 400);
    QTest::newRow("both, the height limits most")
        << QSize(1000, 1200) << client << false << QSize(483, 580);
  }
  void fittedPlace_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("full_screen");
    QTest::addColumn<QPoint>("place");
    // In a client area of 800 x 600, under 47 pixels of bars in normal mode.
    QTest::newRow("small") << QSize(200, 101) << false << QPoint(300, 47 + 226);
    QTest::newRow("small, full screen") << QSize(200, 100) << true << QPoint(300, 250);
    QTest::newRow("as wide as the client") << QSize(800, 100) << true << QPoint(0, 250);
    // A height of 560 does not fit into the 553 under the bars, so the picture starts at the top
    // of the client and not at 47.
    QTest::newRow("taller than under the bars") << QSize(400, 560) << false << QPoint(200, 0);
  }
  void fittedPlace() {
    QFETCH(QSize, picture);
    QFETCH(bool, full_screen);
    QFETCH(QPoint, place);
    QCOMPARE(vorsel::ui::fittedPlace(picture, QSize(800, 600), full_screen), place);
  }

  // Qt Test pairs this with its table by name, so the functions that stand between the two do not
  // matter.
  void fitOnOpen() {
    QFETCH(QSize, picture);
    QFETCH(QSize, client);
    QFETCH(bool, full_screen);
    QFETCH(QSize, fitted);
    QCOMPARE(vorsel::ui::fitOnOpen(picture, client, full_screen), fitted);
  }

  // -1 stands for "no centred place": the window grows instead.
  void centring_data() {
    QTest::addColumn<int>("client");
    QTest::addColumn<int>("picture");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::newRow("200 in 800") << 800 << 200 << 300 << 323;
    QTest::newRow("100 in 600") << 600 << 100 << 250 << 273;
    // The room of 51 gives 25 and not 26. The top is the same 25 with 23 added.
    QTest::newRow("odd room rounds down") << 101 << 50 << 25 << 48;
    QTest::newRow("one pixel smaller") << 600 << 599 << 0 << 23;
    QTest::newRow("as large as the client") << 600 << 600 << -1 << -1;
    QTest::newRow("larger than the client") << 600 << 1600 << -1 << -1;
  }
  void centring() {
    QFETCH(int, client);
    QFETCH(int, picture);
    QFETCH(int, left);
    QFETCH(int, top);
    // A real place in this table is never below 0, so -1 cannot be mistaken for one. Both
    // functions get the same two lengths, which shows that they refuse at the same point.
    QCOMPARE(centredLeft(client, picture).value_or(-1), left);
    QCOMPARE(centredTop(client, picture).value_or(-1), top);
  }
};

}  // namespace vorsel::ui

// No application object is created, which is enough because only sizes and points are computed and
// no widget or screen is touched.
QTEST_APPLESS_MAIN(vorsel::ui::ViewGeometryTest)
#include "view_geometry_test.moc"
