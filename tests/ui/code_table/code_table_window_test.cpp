// The code-table window offscreen: a source counted at once, an archive
// counted on request, sorting, cancel, a damaged archive, CSV, closing.
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include "codec/code_listing_csv.h"
#include "codec/codec.h"
#include "codec/source_file.h"
#include "codec/target_file.h"
#include "test_folder.h"
#include "ui/code_table/code_table_model.h"
#include "ui/code_table/code_table_window.h"
#include "ui/code_table/code_totals_view.h"
#include "ui/code_table/code_tree.h"

namespace vorsel::ui {

class CodeTableWindowTest : public QObject {
  Q_OBJECT

 private:
  test_support::TestFolder folder_;

  QString Write(const QString& name, const QByteArray& bytes) { return folder_.Write(name, bytes); }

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
    QByteArray bytes(64 << 20, '\0');
    for (int i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7) ^ (i >> 9));
    return Write("large.bin", bytes);
  }

  static QString Cell(const QAbstractItemModel* model, int row, int column,
                      int role = Qt::DisplayRole) {
    return model->data(model->index(row, column), role).toString();
  }

 private slots:
  void ASourceIsCountedAndSortsByEveryColumn() {
    auto* window = new CodeTableWindow(Write("abra.txt", "abracadabra"), false);
    QPointer<CodeTableWindow> alive(window);
    window->show();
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
    QCOMPARE(root->text(1), QStringLiteral("11"));
    QCOMPARE(root->childCount(), 2);
    QCOMPARE(root->child(0)->text(2), QStringLiteral("1"));
    QVERIFY(window->totals()->text().contains(QStringLiteral("Различных значений: 5")));
    QVERIFY(window->totals()->text().contains(QStringLiteral("Размер архива: 81 байт")));

    window->close();
    QTRY_VERIFY(alive.isNull());
  }

  void AnArchiveIsCountedOnRequest() {
    const QString source_path = Write("notes.txt", QByteArray("the quick brown fox ").repeated(50));
    auto* source = new CodeTableWindow(source_path, false);
    auto* archive = new CodeTableWindow(Compress(source_path), true);
    QTRY_VERIFY(!source->busy() && !archive->busy());
    QVERIFY(archive->listing() && !archive->listing()->counted);
    QVERIFY(archive->stateText().contains(QStringLiteral("Подсчитать")));
    QCOMPARE(Cell(archive->sortedTable(), 0, CodeTableModel::kCount), QStringLiteral("—"));

    archive->count();
    QTRY_VERIFY(!archive->busy());
    QVERIFY(archive->listing() && archive->listing()->counted);
    QCOMPARE(archive->sortedTable()->rowCount(), source->sortedTable()->rowCount());
    for (int row = 0; row < source->sortedTable()->rowCount(); ++row) {
      for (int column = 0; column < CodeTableModel::kColumnCount; ++column)
        QCOMPARE(Cell(archive->sortedTable(), row, column),
                 Cell(source->sortedTable(), row, column));
    }
    QCOMPARE(archive->totals()->text(), source->totals()->text());
    delete source;
    delete archive;
  }

  void CancelStopsTheCountAndCloseDoesNotWait() {
    const QString path = LargeSource();
    auto* window = new CodeTableWindow(path, false);
    window->cancelCount();
    QTRY_VERIFY(!window->busy());
    QVERIFY(!window->listing());
    QCOMPARE(window->stateText(), QStringLiteral("Подсчёт отменён."));
    // "Подсчитать" starts it again.
    window->count();
    QTRY_VERIFY(!window->busy());
    QVERIFY(window->listing() && window->listing()->counted);
    delete window;

    // Closed while counting: the count stops and the window goes away.
    window = new CodeTableWindow(path, false);
    QPointer<CodeTableWindow> alive(window);
    window->show();
    QVERIFY(window->busy());
    window->close();
    QTRY_VERIFY(alive.isNull());
  }

  void ADamagedArchiveShowsWhy() {
    const QString good = Compress(Write("abra.txt", "abracadabra"));
    QFile file(good);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString cut = Write("cut.HUF", file.readAll().left(20));
    CodeTableWindow window(cut, true);
    QTRY_VERIFY(!window.busy());
    QVERIFY(!window.listing());
    QVERIFY2(window.stateText().contains(QStringLiteral("cut.HUF")),
             qPrintable(window.stateText()));
    QCOMPARE(window.sortedTable()->rowCount(), 0);
  }

  void SavesTheTableAsCsv() {
    CodeTableWindow window(Write("abra.txt", "abracadabra"), false);
    QTRY_VERIFY(!window.busy());
    const QString path = folder_.Path(QStringLiteral("таблица.csv"));
    QCOMPARE(window.saveCsvTo(path), QString());
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll().toStdString(), codec::CodeListingCsv(*window.listing()));
    QVERIFY(!window.saveCsvTo(folder_.Path(QStringLiteral("нет/такой/папки.csv"))).isEmpty());
  }
};

}  // namespace vorsel::ui

QTEST_MAIN(vorsel::ui::CodeTableWindowTest)
#include "code_table_window_test.moc"
