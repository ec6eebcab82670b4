/*
 * Words the names, weights and tooltips of tree nodes. nodeToolTip() puts together the other
 * helpers' texts, adding the share of the source when the listing is counted and the code when the
 * node is a leaf.
 */
#include "ui/code_table/node_labels.h"

#include <QLocale>

#include "codec/byte_value_text.h"
#include "codec/code_listing_csv.h"
#include "ui/state/russian_format.h"

namespace vorsel::ui {
namespace {

QString hexText(std::uint8_t value) {
  // Padded to two digits: 10 becomes "0A".
  return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

QString leafName(std::uint8_t value) {
  const QString text = QString::fromStdString(codec::ByteValueText(value));
  return text.isEmpty() ? hexText(value) : text;
}

QString weightText(const codec::CodeListing& listing, std::uint64_t weight) {
  return listing.counted ? russianLocale().toString(qulonglong(weight)) : QStringLiteral("—");
}

QString nodeToolTip(const codec::CodeListing& listing, const codec::CodeTreeNode& node) {
  QString share;
  // The root's weight is the whole source. It is read before any check, so the listing must have a
  // root.
  const std::uint64_t total = listing.nodes[listing.root].weight;
  // Guards the division and leaves the share empty otherwise. A weight of 5 under a root of 11
  // gives 45,45 %.
  if (listing.counted && total != 0) {
    share = QStringLiteral(" — %1 % источника")
                .arg(russianLocale().toString(100.0 * double(node.weight) / double(total), 'f', 2));
  }
  if (node.value == -1) {
    return QStringLiteral("Узел: вес %1%2").arg(weightText(listing, node.weight), share);
  }
  const auto value = static_cast<std::uint8_t>(node.value);
  return QStringLiteral("Лист «%1» (%2, 0x%3): %4%5; код %6")
      .arg(leafName(value))
      .arg(value)
      .arg(hexText(value), weightText(listing, node.weight), share,
           QString::fromStdString(codec::CodeBitsText(node.prefix)));
}

}  // namespace vorsel::ui
