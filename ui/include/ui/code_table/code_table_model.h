// The rows of a code listing as a Qt table: one row per byte value. The
// display role shows the values as people read them; the sort role gives
// numbers (and the code as its bit text), so that a QSortFilterProxyModel
// sorts every column by its meaning.
#pragma once

#include <QAbstractTableModel>

#include "codec/code_listing.h"

namespace vorsel::ui {

class CodeTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kValue, kHex, kCharacter, kCount, kShare, kLength, kCode, kColumnCount };
  static constexpr int kSortRole = Qt::UserRole;

  explicit CodeTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  void setListing(const codec::CodeListing& listing);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<codec::CodeRow> rows_;
  std::uint64_t total_ = 0;
  bool counted_ = false;
};

}  // namespace vorsel::ui
