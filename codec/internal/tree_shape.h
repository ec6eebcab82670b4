// The shape of the part of an archive's tree that a walk from its root can
// reach: whether it is a tree at all, whether a walk can ever step into a
// missing child, and its shortest and longest codes. The restore picks its
// loops and tables by it and the code listing refuses what is no tree by
// it, so both judge a tree alike.
#pragma once

#include <array>
#include <optional>

#include "codec/archive_reader.h"
#include "codec/codec_error.h"
#include "codec/coder_tables.h"

namespace vorsel::codec {

struct TreeShape {
  // What keeps the nodes reached from the root from being a tree, when
  // something does: kRootOutside, kOneChild (at `fault_node`) or
  // kReachedTwice (at `fault_node`), the first that the walk meets.
  std::optional<Reason> fault;
  int fault_node = 0;
  // The positions a walk from the root reaches; when there is a fault, as
  // far as the walk went.
  std::array<bool, kTablePositions> reached{};
  // A tree whose root has children: a walk never steps into a missing
  // child, so every bit string decodes.
  bool whole = false;
  // The depths of the shallowest and the deepest leaf; 0 when not whole.
  int shortest_code = 0;
  int longest_code = 0;
};

TreeShape InspectTree(const DecoderTree& tree);

}  // namespace vorsel::codec
