// The totals of a listing, one labelled line each: distinct values, source
// size, entropy, mean code length, archive size by its areas, the order-0
// bound and the efficiency.
#pragma once

#include <QWidget>

#include "codec/code_listing.h"

class QLabel;

namespace vorsel::ui {

class CodeTotalsView : public QWidget {
  Q_OBJECT

 public:
  explicit CodeTotalsView(QWidget* parent = nullptr);

  // Lines that need the counts show a dash until an archive is counted.
  void setListing(const codec::CodeListing& listing);
  // The lines as "name: value", for tests and for copying.
  QString text() const;

 private:
  enum Line {
    kDistinct,
    kSourceSize,
    kEntropy,
    kAverage,
    kArchiveSize,
    kBound,
    kEfficiency,
    kLineCount
  };
  QLabel* names_[kLineCount];
  QLabel* values_[kLineCount];
};

}  // namespace vorsel::ui
