// The texts a drawn node carries: a leaf's character (as the table shows it)
// and count, an internal node's weight, and the tooltip with the share of
// the source under the node.
#pragma once

#include <QString>

#include "codec/code_listing.h"

namespace vorsel::ui {

// The character of a leaf's value, or its hex when it has none.
QString leafName(std::uint8_t value);
// A count or weight with its thousands grouped; "—" while not counted.
QString weightText(const codec::CodeListing& listing, std::uint64_t weight);
// "Лист «a» (97, 0x61): 5 — 45,45 % источника; код 1", "Узел: вес 6 — …".
QString nodeToolTip(const codec::CodeListing& listing, const codec::CodeTreeNode& node);

}  // namespace vorsel::ui
