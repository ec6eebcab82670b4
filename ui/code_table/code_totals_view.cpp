/*
 * Fills a form of name and value labels from the totals of a listing. The constructor creates one
 * pair per enumerator of Line, setListing() then writes the values by enumerator, and text() reads
 * the labels back, so it returns what is on screen. The number of distinct values and the archive
 * size are written for every listing, while the other lines need counted byte values.
 */
#include "ui/code_table/code_totals_view.h"

#include <QFormLayout>
#include <QLabel>
#include <QLocale>

#include "ui/state/russian_format.h"

namespace vorsel::ui {
namespace {

QString bytes(const QLocale& locale, std::uint64_t bytes) {
  return QStringLiteral("%1 байт").arg(locale.toString(qulonglong(bytes)));
}

}  // namespace

CodeTotalsView::CodeTotalsView(QWidget* parent) : QWidget(parent) {
  // In the order of the enum Line, because setListing() addresses the rows by enumerator: a name
  // moved here alone would stand beside another line's value.
  const QString names[kLineCount] = {
      QStringLiteral("Различных значений:"),
      QStringLiteral("Размер источника:"),
      QStringLiteral("Энтропия H:"),
      QStringLiteral("Средняя длина кода:"),
      QStringLiteral("Размер архива:"),
      QStringLiteral("Граница порядка 0:"),
      QStringLiteral("Эффективность (H / средняя длина):"),
  };
  auto* layout = new QFormLayout(this);
  for (int i = 0; i < kLineCount; ++i) {
    names_[i] = new QLabel(names[i], this);
    values_[i] = new QLabel(QStringLiteral("—"), this);
    values_[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addRow(names_[i], values_[i]);
  }
}

void CodeTotalsView::setListing(const codec::CodeListing& listing) {
  const QLocale locale = russianLocale();
  const codec::CodeTotals totals = listing.Totals();
  const QString dash = QStringLiteral("—");
  values_[kDistinct]->setText(QString::number(totals.distinct_values));
  values_[kArchiveSize]->setText(QStringLiteral("%1 (заголовок %2 + записи узлов %3 + данные %4)")
                                     .arg(bytes(locale, totals.archive_bytes),
                                          locale.toString(qulonglong(totals.header_bytes)),
                                          locale.toString(qulonglong(totals.record_bytes)),
                                          locale.toString(qulonglong(totals.data_bytes))));
  // The dashes are written even though the constructor set them: the view may still hold the
  // numbers of an earlier, counted listing.
  if (!listing.counted) {
    for (const Line line : {kSourceSize, kEntropy, kAverage, kBound, kEfficiency})
      values_[line]->setText(dash);
    return;
  }
  values_[kSourceSize]->setText(bytes(locale, totals.source_bytes));
  values_[kEntropy]->setText(
      QStringLiteral("%1 бит на байт").arg(locale.toString(totals.entropy, 'f', 4)));
  values_[kAverage]->setText(
      QStringLiteral("%1 бит на байт").arg(locale.toString(totals.average_length, 'f', 4)));
  values_[kBound]->setText(
      QStringLiteral("%1 данных").arg(bytes(locale, totals.order0_bound_bytes)));
  // The efficiency may be absent, which gives a dash. It is a fraction of one, so 0.985 is shown
  // as 98,50 %.
  values_[kEfficiency]->setText(totals.efficiency ? QStringLiteral("%1 %").arg(locale.toString(
                                                        100 * *totals.efficiency, 'f', 2))
                                                  : dash);
}

QString CodeTotalsView::text() const {
  QString text;
  for (int i = 0; i < kLineCount; ++i) text += names_[i]->text() + ' ' + values_[i]->text() + '\n';
  return text;
}

}  // namespace vorsel::ui
