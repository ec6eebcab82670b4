// The code-table window offscreen: a source counted at once, an archive
// counted on request, sorting, cancel, a damaged archive, CSV, closing.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QSortFilterProxyModel>
#if VORSEL_TEST_SVG_RENDERER
#include <QSvgRenderer>
#endif
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QXmlStreamReader>

#include "codec/code_listing_csv.h"
#include "codec/codec.h"
#include "codec/source_file.h"
#include "codec/target_file.h"
#include "test_folder.h"
#include "ui/code_table/code_charts.h"
#include "ui/code_table/code_table_model.h"
#include "ui/code_table/code_table_window.h"
#include "ui/code_table/code_totals_view.h"
#include "ui/code_table/code_tree.h"
#include "ui/code_table/merge_steps_tab.h"
#include "ui/code_table/phrase_code_tab.h"
#include "ui/code_table/scene_picture.h"
#include "ui/code_table/tree_diagram_tab.h"
#include "ui/code_table/tree_scene.h"
#include "ui/code_table/tree_view.h"
#include "ui/text/charset_encoder.h"

namespace vorsel::ui {

// Drives the code-table window the way a user would and compares what its table, tree, drawing,
// step and phrase tabs show with values worked out by hand. The slots share one pattern: write a
// file through the folder helper, build a window on it, let the event loop run until busy() turns
// false, then read the listing and the tabs. Counting starts in the background as soon as a window
// on a source exists, shown or not, so results read before that wait would be missing. Most
// expected numbers come from "abracadabra": a occurs 5 times, b and r twice, c and d once, with
// the codes a=1, b=001, r=000, c=011, d=010.
class CodeTableWindowTest : public QObject {
  Q_OBJECT

 private:
  // Qt Test runs all slots on one instance of this class, so they share this folder. Names such as
  // abra.txt are written by several slots, so a slot has to write the file it needs and not count
  // on one left by another.
  test_support::TestFolder folder_;

  QString Write(const QString& name, const QByteArray& bytes) { return folder_.Write(name, bytes); }

  // Appends the suffix to the full source name, so abra.txt becomes abra.txt.HUF beside it. The
  // archive is committed before its path is handed out, because the callers open it by that path
  // straight away.
  QString Compress(const QString& source_path) {
    const QString archive_path = source_path + ".HUF";
    codec::SourceFile source(QFile::encodeName(source_path).toStdString());
    codec::TargetFile target(QFile::encodeName(archive_path).toStdString());
    codec::Compress(source, target);
    target.Commit();
    return archive_path;
  }

  // A source large enough that its count takes many blocks.
  QString LargeSource() {
    // 64 << 20 is 67,108,864 bytes. The largest i * 7 is about 470 million, so the int arithmetic
    // below does not overflow, and the cast keeps the low eight bits of the mix.
    QByteArray bytes(64 << 20, '\0');
    for (int i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7) ^ (i >> 9));
    return Write("large.bin", bytes);
  }

  // Finds the button by its visible label, so a changed caption makes this return null.
  static QPushButton* CountButton(const CodeTableWindow& window) {
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
      if (button->text() == QStringLiteral("Подсчитать")) return button;
    }
    return nullptr;
  }

  // Reads through whatever model is passed in. With the sorted proxy, row means the row as
  // currently sorted, not the position in the underlying table.
  static QString Cell(const QAbstractItemModel* model, int row, int column,
                      int role = Qt::DisplayRole) {
    return model->data(model->index(row, column), role).toString();
  }

 private slots:
  void ASourceIsCountedAndSortsByEveryColumn() {
    // On the heap because close() ends with the window being deleted; the QPointer turns null when
    // that happens. Windows that other slots put on the stack are therefore never closed, just
    // left to go out of scope.
    auto* window = new CodeTableWindow(Write("abra.txt", "abracadabra"), false);
    QPointer<CodeTableWindow> alive(window);
    window->show();
    // QTRY_VERIFY keeps processing events while it polls. A plain QVERIFY would fail here, since
    // the result of the count could not be delivered.
    QTRY_VERIFY(!window->busy());
    QVERIFY2(window->listing().has_value(), qPrintable(window->stateText()));
    QSortFilterProxyModel* table = window->sortedTable();
    QCOMPARE(table->rowCount(), 5);
    QCOMPARE(Cell(table, 0, CodeTableModel::kCharacter), QStringLiteral("a"));
    QCOMPARE(Cell(table, 0, CodeTableModel::kHex), QStringLiteral("61"));

    // By count, largest first: a (5), then b and r (2) in value order.
    window->tableView()->sortByColumn(CodeTableModel::kCount, Qt::DescendingOrder);
    QCOMPARE(Cell(table, 0, CodeTableModel::kValue), QStringLiteral("97"));
    QCOMPARE(Cell(table, 0, CodeTableModel::kCount), QStringLiteral("5"));
    // By code length, shortest first: the one-bit code of a.
    window->tableView()->sortByColumn(CodeTableModel::kLength, Qt::AscendingOrder);
    QCOMPARE(Cell(table, 0, CodeTableModel::kCode), QStringLiteral("1"));
    // By code as text: 000 (r) first.
    window->tableView()->sortByColumn(CodeTableModel::kCode, Qt::AscendingOrder);
    QCOMPARE(Cell(table, 0, CodeTableModel::kCharacter), QStringLiteral("r"));
    // By value, 114 (r) after 100 (d) although "114" < "99" as text.
    window->tableView()->sortByColumn(CodeTableModel::kValue, Qt::DescendingOrder);
    QCOMPARE(Cell(table, 0, CodeTableModel::kValue), QStringLiteral("114"));

    QCOMPARE(window->tree()->topLevelItemCount(), 1);
    QTreeWidgetItem* root = window->tree()->topLevelItem(0);
    // The root carries the sum of all counts, 5 + 2 + 2 + 1 + 1 = 11. Its first child is the 1
    // branch, which in this tree is the leaf a with the whole code "1".
    QCOMPARE(root->text(1), QStringLiteral("11"));
    QCOMPARE(root->childCount(), 2);
    QCOMPARE(root->child(0)->text(2), QStringLiteral("1"));
    QVERIFY(window->totals()->text().contains(QStringLiteral("Различных значений: 5")));
    // The size follows from the archive's layout: 6 header bytes, 8 bytes for each of the 9 tree
    // nodes (5 leaves and 4 merges), and 5 × 1 + 6 × 3 = 23 bits of data, which take 3 bytes. 6 +
    // 72 + 3 = 81.
    QVERIFY(window->totals()->text().contains(QStringLiteral("Размер архива: 81 байт")));

    window->close();
    // The deletion may come after close() returns, so the event loop has to run before the pointer
    // is seen to clear.
    QTRY_VERIFY(alive.isNull());
  }

  // The same text is opened as a source and as its archive, which makes the source window the
  // reference for what the archive window must show after counting.
  void AnArchiveIsCountedOnRequest() {
    const QString source_path = Write("notes.txt", QByteArray("the quick brown fox ").repeated(50));
    auto* source = new CodeTableWindow(source_path, false);
    auto* archive = new CodeTableWindow(Compress(source_path), true);
    QTRY_VERIFY(!source->busy() && !archive->busy());
    // An archive gives up its codes without a count, so a listing is there but marked as not
    // counted. Until then the count column shows a dash and there are no merge steps to replay.
    QVERIFY(archive->listing() && !archive->listing()->counted);
    QVERIFY(archive->stateText().contains(QStringLiteral("Подсчитать")));
    QCOMPARE(archive->steps()->stepCount(), 0);
    QVERIFY(archive->steps()->stepText().contains(QStringLiteral("Подсчитать")));
    QCOMPARE(Cell(archive->sortedTable(), 0, CodeTableModel::kCount), QStringLiteral("—"));

    archive->count();
    QTRY_VERIFY(!archive->busy());
    QVERIFY(archive->listing() && archive->listing()->counted);
    QCOMPARE(archive->sortedTable()->rowCount(), source->sortedTable()->rowCount());
    // Neither table has been sorted by the test, so both are in their initial order and can be
    // compared cell by cell over all columns.
    for (int row = 0; row < source->sortedTable()->rowCount(); ++row) {
      for (int column = 0; column < CodeTableModel::kColumnCount; ++column)
        QCOMPARE(Cell(archive->sortedTable(), row, column),
                 Cell(source->sortedTable(), row, column));
    }
    QCOMPARE(archive->totals()->text(), source->totals()->text());
    // «Построение» replays the same merges once the archive is counted.
    QCOMPARE(archive->steps()->stepCount(), source->steps()->stepCount());
    // Without this the comparison above would also pass if both windows had no steps at all.
    QVERIFY(archive->steps()->stepCount() > 0);
    delete source;
    delete archive;
  }

  void CancelStopsTheCountAndCloseDoesNotWait() {
    const QString path = LargeSource();
    auto* window = new CodeTableWindow(path, false);
    // Called right after construction, while the large file keeps the count from being finished. A
    // cancelled count leaves no listing, not a partial one.
    window->cancelCount();
    QTRY_VERIFY(!window->busy());
    QVERIFY(!window->listing());
    QCOMPARE(window->stateText(), QStringLiteral("Подсчёт отменён."));
    // "Подсчитать" starts it again.
    window->count();
    // This time the whole file has to be counted within QTRY_VERIFY's default limit of five
    // seconds, so a much larger source could make this wait fail on a slow machine.
    QTRY_VERIFY(!window->busy());
    QVERIFY(window->listing() && window->listing()->counted);
    delete window;

    // Closed while counting: the count stops and the window goes away.
    window = new CodeTableWindow(path, false);
    QPointer<CodeTableWindow> alive(window);
    window->show();
    // Makes sure that close() really meets a running count; otherwise the rest would merely repeat
    // the plain closing case.
    QVERIFY(window->busy());
    window->close();
    QTRY_VERIFY(alive.isNull());
  }

  void ADamagedArchiveShowsWhy() {
    const QString good = Compress(Write("abra.txt", "abracadabra"));
    QFile file(good);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Of the 81 bytes, 20 are kept: the 6-byte header, the first 8-byte record (up to byte 14) and
    // 6 bytes of the second. The tree is thus cut off in the middle of a record.
    const QString cut = Write("cut.HUF", file.readAll().left(20));
    CodeTableWindow window(cut, true);
    QTRY_VERIFY(!window.busy());
    QVERIFY(!window.listing());
    QVERIFY2(window.stateText().contains(QStringLiteral("cut.HUF")),
             qPrintable(window.stateText()));
    QCOMPARE(window.sortedTable()->rowCount(), 0);
    // «Подсчитать» could only fail again.
    QPushButton* count = CountButton(window);
    QVERIFY(!count->isEnabled());
    // Calling the method directly goes past the disabled button, so count() itself must refuse to
    // start.
    window.count();
    QVERIFY(!window.busy());
  }

  void ALongMessageWrapsInsteadOfWideningTheWindow() {
    const QString good = Compress(Write("abra.txt", "abracadabra"));
    QFile file(good);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A name of 120 Cyrillic letters has no space to wrap at. In UTF-8 it takes 240 bytes plus 4
    // for the suffix, just under the 255 bytes that common file systems allow, so it can hardly
    // grow.
    const QString cut = Write(QString(120, u'д') + ".HUF", file.readAll().left(20));
    CodeTableWindow window(cut, true);
    window.show();
    QTRY_VERIFY(!window.busy());
    // The letters must come back in one run: a wrap that inserted characters into stateText() to
    // create break points would fail here.
    QVERIFY2(window.stateText().contains(QString(120, u'д')), qPrintable(window.stateText()));
    // The minimum size hint is checked as well as the width, because a layout with a large minimum
    // forces the window to widen.
    QVERIFY2(window.minimumSizeHint().width() < 860,
             qPrintable(QString::number(window.minimumSizeHint().width())));
    QVERIFY(window.width() <= 860);
  }

  void TheChartTitleCountsTheBarsItShows() {
    QByteArray forty;
    // Forty distinct values, '0' to 'W', occurring 1 to 40 times. That is more than the 32 bars
    // the chart shows, so the title has to switch from "all values" to the number shown.
    for (int v = 0; v < 40; ++v) forty += QByteArray(v + 1, static_cast<char>('0' + v));
    const struct {
      QByteArray bytes;
      QString title;
    } cases[] = {
        {"abracadabra", QStringLiteral("Все значения по частоте: 5")},
        {forty, QStringLiteral("32 самых частых значения")},
    };
    for (const auto& test : cases) {
      CodeTableWindow window(Write("chart.txt", test.bytes), false);
      QTRY_VERIFY(!window.busy());
      QCOMPARE(window.charts()->frequentTitle(), test.title);
    }
  }

  void SavesTheTableAsCsv() {
    CodeTableWindow window(Write("abra.txt", "abracadabra"), false);
    QTRY_VERIFY(!window.busy());
    const QString path = folder_.Path(QStringLiteral("таблица.csv"));
    // saveCsvTo() returns an empty string on success and a message on failure, so a failed
    // comparison prints the reason.
    QCOMPARE(window.saveCsvTo(path), QString());
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The header in Russian; the rows as huf writes them.
    const std::string english = codec::CodeListingCsv(*window.listing());
    // substr() starts at the first newline and keeps it, so just the header line is swapped and
    // the rows are compared byte for byte.
    QCOMPARE(saved.readAll().toStdString(),
             "значение,количество,доля,длина,код" + english.substr(english.find('\n')));
    // The parent folders do not exist, so the file cannot be created and a message has to come
    // back.
    QVERIFY(!window.saveCsvTo(folder_.Path(QStringLiteral("нет/такой/папки.csv"))).isEmpty());
  }

  void ARowPickedInTheTableMarksItsLeafInTheDrawing() {
    CodeTableWindow window(Write("abra.txt", "abracadabra"), false);
    QTRY_VERIFY(!window.busy());
    TreeScene* scene = window.diagram()->scene();
    // The layout has one entry per listing node under the same index. That is what allows a
    // position in nodes to be sent below as the number of the pressed node.
    QCOMPARE(scene->layout().placed.size(), window.listing()->nodes.size());
    window.tableView()->sortByColumn(CodeTableModel::kValue, Qt::AscendingOrder);
    window.tableView()->selectRow(2);  // c, the third value
    QVERIFY2(window.diagram()->pickedText().contains(QStringLiteral("«c»")),
             qPrintable(window.diagram()->pickedText()));
    QVERIFY(window.diagram()->pickedText().contains(QStringLiteral("код 011")));
    // And a leaf pressed in the drawing selects its row.
    const std::vector<codec::CodeTreeNode>& nodes = window.listing()->nodes;
    const auto r = std::find_if(nodes.begin(), nodes.end(),
                                [](const codec::CodeTreeNode& node) { return node.value == 'r'; });
    // Emitting the signal stands in for a mouse press on the leaf. With values ascending the rows
    // are a, b, c, d, r, so r must become current in row 4.
    emit scene->nodePressed(static_cast<int>(r - nodes.begin()));
    QCOMPARE(window.tableView()->currentIndex().row(), 4);
    QVERIFY(window.diagram()->pickedText().contains(QStringLiteral("код 000")));
  }

  void TheDrawingFillsItsTabWhenTheTabIsFirstShown() {
    CodeTableWindow window(Write("notes.txt", QByteArray("the drawing fills its tab ").repeated(9)),
                           false);
    window.show();
    QTRY_VERIFY(!window.busy());
    // Drawn while its tab was hidden, fitted once it shows.
    window.tabs()->setCurrentWidget(window.diagram());
    TreeView* view = window.diagram()->view();
    const QRect drawn = view->mapFromScene(view->sceneRect()).boundingRect();
    const QSize room = view->viewport()->size();
    // A fit that keeps proportions fills the room in one direction and may leave space in the
    // other, so reaching 90% of either the width or the height is enough.
    QVERIFY2(drawn.width() >= room.width() * 9 / 10 || drawn.height() >= room.height() * 9 / 10,
             qPrintable(QStringLiteral("%1×%2 in %3×%4")
                            .arg(drawn.width())
                            .arg(drawn.height())
                            .arg(room.width())
                            .arg(room.height())));
    // The room is widened by one pixel on each side to absorb rounding when scene coordinates are
    // mapped to whole pixels.
    QVERIFY(QRect(QPoint(-1, -1), room + QSize(2, 2)).contains(drawn));
  }

  void TheDrawingZoomsByCtrlWheelAndTheKeypadAndFitsAgain() {
    CodeTableWindow window(Write("abra.txt", "abracadabra"), false);
    window.show();
    QTRY_VERIFY(!window.busy());
    window.tabs()->setCurrentWidget(window.diagram());
    TreeView* view = window.diagram()->view();
    const qreal fitted = view->zoom();
    const QPoint middle = view->viewport()->rect().center();
    const auto wheel = [&](Qt::KeyboardModifiers modifiers, int delta) {
      // The event goes to the viewport, where a scroll area receives its wheel input. A delta of
      // 120 is one notch of an ordinary wheel, and positive means away from the user.
      QWheelEvent event(middle, view->viewport()->mapToGlobal(middle), {}, {0, delta}, Qt::NoButton,
                        modifiers, Qt::NoScrollPhase, false);
      QApplication::sendEvent(view->viewport(), &event);
    };
    wheel(Qt::ControlModifier, 120);
    QVERIFY(view->zoom() > fitted);
    wheel(Qt::ControlModifier, -120);
    QCOMPARE(view->zoom(), fitted);
    // The wheel alone scrolls and leaves the scale.
    wheel(Qt::NoModifier, -120);
    QCOMPARE(view->zoom(), fitted);
    QTest::keyClick(view, Qt::Key_Minus, Qt::KeypadModifier);
    QVERIFY(view->zoom() < fitted);
    // Two presses of plus against one of minus, so the scale has to end above the fitted one and
    // the fit below has something to undo.
    QTest::keyClick(view, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(view, Qt::Key_Plus, Qt::KeypadModifier);
    QVERIFY(view->zoom() > fitted);
    view->fitToWindow();
    QCOMPARE(view->zoom(), fitted);
  }

  void TheBuildStepsRunFromTheLeavesToTheDrawnTree() {
    CodeTableWindow window(Write("abra.txt", "abracadabra"), false);
    QTRY_VERIFY(!window.busy());
    MergeStepsTab* steps = window.steps();
    const codec::CodeListing& listing = *window.listing();
    // It opens on the finished tree, the one «Схема дерева» draws.
    QCOMPARE(steps->stepCount(), 4);
    QCOMPARE(steps->step(), 4);
    QCOMPARE(steps->rootsAfter(4), std::vector<int>{listing.root});
    // Before the first merge: the five leaves, lightest first (c d b r a).
    std::vector<int> leaves;
    for (const int node : steps->rootsAfter(0)) leaves.push_back(listing.nodes[node].value);
    QCOMPARE(leaves, (std::vector<int>{'c', 'd', 'b', 'r', 'a'}));
    steps->showStep(0);
    QVERIFY(steps->stepText().contains(QStringLiteral("листьев — 5")));
    steps->stepForward();
    QVERIFY2(steps->stepText().contains(QStringLiteral("Шаг 1 из 4: 1 + 1 = 2")),
             qPrintable(steps->stepText()));
    // The second merge joins b and r, 2 + 2 = 4. The third joins the pair c and d with that
    // result, 2 + 4 = 6, leaving a with 5 for the last merge to 11.
    steps->stepForward();
    steps->stepForward();
    QVERIFY(steps->stepText().contains(QStringLiteral("Шаг 3 из 4: 2 + 4 = 6")));
    steps->stepBack();
    QCOMPARE(steps->step(), 2);
    // A step keeps the zoom the user chose.
    steps->view()->zoomIn();
    const qreal zoomed = steps->view()->zoom();
    steps->stepForward();
    QCOMPARE(steps->view()->zoom(), zoomed);
    steps->stepBack();
    // «Воспроизвести» runs on to the end and stops there.
    steps->togglePlay();
    // Playback starts from step 2 and advances with time, so it gets ten seconds in place of the
    // default five.
    QTRY_COMPARE_WITH_TIMEOUT(steps->step(), 4, 10000);
  }

  void APhraseIsCodedAndBitsAreDecoded() {
    CodeTableWindow window(Write("abra.txt", "abracadabra"), false);
    QTRY_VERIFY(!window.busy());
    PhraseCodeTab* phrase = window.phrase();
    QCOMPARE(phrase->encodingBox()->currentText(), QStringLiteral("UTF-8"));
    // a, b and r take 1 + 3 + 3 = 7 bits. The z is not in the file and adds no bits, yet it still
    // counts among the 4 bytes, or 32 bits, of the original.
    phrase->phraseLine()->setText(QStringLiteral("abrz"));
    QVERIFY2(
        phrase->codedText().contains(QStringLiteral("7 бит (1 байт) вместо 32 бита (4 байта)")),
        qPrintable(phrase->codedText()));
    QVERIFY(phrase->codedText().contains(QStringLiteral("Байтов без кода: 1 (z)")));
    // The space is skipped. The walk reads 1 as a, 001 as b and 000 as r; the remaining 01 stops
    // at the inner node above c and d, so two bits are reported as left over.
    phrase->bitsLine()->setText(QStringLiteral("1001000 01"));
    QVERIFY2(phrase->decodedText().contains(QStringLiteral("Текст: abr")),
             qPrintable(phrase->decodedText()));
    QVERIFY(
        phrase->decodedText().contains(QStringLiteral("Последние биты (2) не доходят до листа")));
  }

  void ThePhraseStartsInTheCharsetThePreviewReads() {
    const QString russian =
        QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей же чаю.");
    for (const char* charset : {"UTF-8", "windows-1251", "KOI8-R"}) {
      CodeTableWindow window(
          Write("russian.txt", vorsel::text::CharsetEncoder(charset).encode(russian)), false);
      QTRY_VERIFY(!window.busy());
      PhraseCodeTab* phrase = window.phrase();
      // Compared in lower case because the box may spell a charset name with different capitals
      // than the list above.
      QCOMPARE(phrase->encodingBox()->currentText().toLower(), QString(charset).toLower());
      // Its letters are the file's bytes, so every one has a code.
      phrase->phraseLine()->setText(QStringLiteral("мягких булок"));
      QVERIFY2(!phrase->codedText().contains(QStringLiteral("без кода")),
               qPrintable(phrase->codedText()));
    }
  }

  void TheDrawingIsSavedAsPngAndSvg() {
    CodeTableWindow window(Write("abra.txt", "abracadabra"), false);
    QTRY_VERIFY(!window.busy());
    TreeScene& scene = *window.diagram()->scene();
    const QString png = folder_.Path(QStringLiteral("дерево.png"));
    const QString svg = folder_.Path(QStringLiteral("дерево.svg"));
    // The picture format follows from the file suffix. As with the CSV, an empty string means
    // success.
    QCOMPARE(saveScenePicture(scene, png), QString());
    QCOMPARE(saveScenePicture(scene, svg), QString());

    const QImage image(png);
    QVERIFY(!image.isNull());
    QVERIFY(image.width() >= scene.sceneRect().width());
    // Not a blank page: the boxes' fill is there.
    bool drawn = false;
    for (int y = 0; y < image.height() && !drawn; y += 2) {
      for (int x = 0; x < image.width() && !drawn; x += 2)
        drawn = image.pixel(x, y) != qRgb(255, 255, 255);
    }
    QVERIFY(drawn);
    // Every box, ellipse, link and text of the scene, and the page.
    QFile svg_file(svg);
    QVERIFY(svg_file.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&svg_file);
    QMap<QString, int> elements;
    QStringList texts;
    QString view_box;
    while (!reader.atEnd()) {
      if (reader.readNext() != QXmlStreamReader::StartElement) continue;
      const QString name = reader.name().toString();
      ++elements[name];
      if (name == QLatin1String("svg"))
        view_box = reader.attributes().value(QLatin1String("viewBox")).toString();
      // readElementText() moves the reader on to the closing tag, so it comes after the element is
      // counted. It also raises an error on nested elements, which means each text must hold plain
      // characters.
      if (name == QLatin1String("text")) texts << reader.readElementText();
    }
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    const QSize size = scene.sceneRect().size().toSize();
    const QStringList box = view_box.split(u' ');
    QCOMPARE(box.size(), 4);
    // The view box reads "x y width height"; the last two are rounded to whole units before they
    // are compared with the scene's size.
    QCOMPARE(QSizeF(box[2].toDouble(), box[3].toDouble()).toSize(), size);
    QMap<int, int> items;
    for (const QGraphicsItem* item : scene.items()) ++items[item->type()];
    // The extra rect is the page background, which is not an item of the scene.
    QCOMPARE(elements.value(QStringLiteral("rect")), items.value(QGraphicsRectItem::Type) + 1);
    QCOMPARE(elements.value(QStringLiteral("ellipse")), items.value(QGraphicsEllipseItem::Type));
    QCOMPARE(elements.value(QStringLiteral("line")), items.value(QGraphicsLineItem::Type));
    QCOMPARE(elements.value(QStringLiteral("text")), items.value(QGraphicsSimpleTextItem::Type));
    // Guards the comparisons above against passing with zero on both sides.
    QVERIFY(items.value(QGraphicsEllipseItem::Type) > 0);
    QVERIFY2(texts.contains(QStringLiteral("1")) && texts.contains(QStringLiteral("0")),
             qPrintable(texts.join(u' ')));
#if VORSEL_TEST_SVG_RENDERER
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.viewBoxF().size().toSize(), size);
#endif

    QVERIFY(
        !saveScenePicture(scene, folder_.Path(QStringLiteral("нет/такой/папки.png"))).isEmpty());
    // An unsupported suffix must be refused with a message even though the folder exists.
    QVERIFY(!saveScenePicture(scene, folder_.Path(QStringLiteral("дерево.bmp"))).isEmpty());
  }
};

}  // namespace vorsel::ui

// Supplies main() with a QApplication and runs the private slots in the order they are declared.
// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(vorsel::ui::CodeTableWindowTest)
#include "code_table_window_test.moc"
