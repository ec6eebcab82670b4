// huf --codes --tree and --dot: the Huffman tree of a listing for a terminal
// and for Graphviz.
#pragma once

#include <string>

#include "codec/code_listing.h"

namespace vorsel::cli {

// One node per line from the root, children indented by two spaces under
// their parent and led by the bit of their edge, the bit 1 first:
//   weight 11
//     1: weight 5, value 97 a, code 1
//     0: weight 6
// "no tree (empty file)" when there is none.
std::string CodeTreeText(const codec::CodeListing& listing);

// A Graphviz digraph named `name`: nodes named by their table position,
// internal ones as ellipses with their weight, leaves as boxes with value,
// character and weight; edges labelled 1 and 0.
std::string CodeTreeDot(const codec::CodeListing& listing, const std::string& name);

// A code as --codes shows it: its bits, or "(255 bits, not shown)" for one
// longer than a listing keeps, which only a hand-made tree has.
std::string ShownCode(const codec::Code& code);

}  // namespace vorsel::cli
