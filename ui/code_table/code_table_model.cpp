/*
 * Keeps a copy of a listing's rows and works out texts, sort keys and alignment cell by cell when
 * a view or proxy asks. setListing() replaces rows, total and counted state together inside a
 * model reset, so that no index into the old rows stays in use.
 */
#include "ui/code_table/code_table_model.h"

#include <QLocale>

#include "codec/byte_value_text.h"
#include "codec/code_listing_csv.h"
#include "ui/state/russian_format.h"

namespace vorsel::ui {

void CodeTableModel::setListing(const codec::CodeListing& listing) {
  beginResetModel();
  rows_ = listing.rows;
  total_ = listing.Totals().source_bytes;
  counted_ = listing.counted;
  endResetModel();
}

int CodeTableModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and the cells of a table have no children; only the root has rows.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int CodeTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant CodeTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const codec::CodeRow& row = rows_[static_cast<std::size_t>(index.row())];
  // A total of 0 gives a share of 0 instead of a division by zero. A count of 50 in a total of 200
  // gives 25.0.
  const double share =
      total_ == 0 ? 0.0 : 100.0 * static_cast<double>(row.count) / static_cast<double>(total_);
  // As texts, 10 would sort before 9, so this role comes before any formatting.
  if (role == kSortRole) {
    switch (index.column()) {
      case kValue:
      case kHex:
      case kCharacter:
        return row.value;
      case kCount:
        return QVariant::fromValue<qulonglong>(row.count);
      case kShare:
        return share;
      case kLength:
        return row.code.length;
      case kCode:
        return QString::fromStdString(codec::CodeBitsText(row.code));
    }
    return {};
  }
  if (role == Qt::TextAlignmentRole) {
    const bool text = index.column() == kCharacter || index.column() == kCode;
    return int((text ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
  }
  if (role != Qt::DisplayRole) return {};
  const QLocale locale = russianLocale();
  switch (index.column()) {
    case kValue:
      return QString::number(row.value);
    case kHex:
      // Padded to two digits: 10 becomes "0a" and then "0A".
      return QStringLiteral("%1").arg(row.value, 2, 16, QLatin1Char('0')).toUpper();
    case kCharacter:
      return QString::fromStdString(codec::ByteValueText(row.value));
    case kCount:
      // The dash keeps a count that is not known yet from being read as zero; the sort role still
      // returns the raw number.
      return counted_ ? locale.toString(qulonglong(row.count)) : QStringLiteral("—");
    case kShare:
      return counted_ ? locale.toString(share, 'f', 4) : QStringLiteral("—");
    case kLength:
      return row.code.length;
    case kCode:
      return QString::fromStdString(codec::CodeBitsText(row.code));
  }
  return {};
}

QVariant CodeTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case kValue:
      return QStringLiteral("Значение");
    case kHex:
      return QStringLiteral("Hex");
    case kCharacter:
      return QStringLiteral("Символ");
    case kCount:
      return QStringLiteral("Количество");
    case kShare:
      return QStringLiteral("Доля, %");
    case kLength:
      return QStringLiteral("Длина кода");
    case kCode:
      return QStringLiteral("Код");
  }
  return {};
}

}  // namespace vorsel::ui
