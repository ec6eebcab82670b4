// One step of the decoder's walk through an archive's tree.
#pragma once

#include <cstdint>

#include "codec/archive_reader.h"

namespace vorsel::codec {

// The bit 1 goes to LeftChild, 0 to RightChild. The node reached is a leaf
// when its child on the same side is missing; for a well-formed tree that is
// the same as having no children at all.
struct Step {
  int node;  // kNoChild when the step went into a missing child
  bool leaf;
};

inline Step TakeStep(const DecoderTree& tree, int node, unsigned bit) {
  const int next = bit ? tree.LeftChild[node] : tree.RightChild[node];
  if (next == kNoChild) return {kNoChild, false};
  const int beyond = bit ? tree.LeftChild[next] : tree.RightChild[next];
  return {next, beyond == kNoChild};
}

// The bit at `position` of `bytes`, counted from the top bit of the first:
// a walk's next bit, given to TakeStep. (A helper that took both steps at
// once changed the compiler's inlining in the interleaved walks' loop file.)
inline unsigned BitAt(const std::uint8_t* bytes, std::uint64_t position) {
  return (bytes[position >> 3] >> (7 - (position & 7))) & 1;
}

}  // namespace vorsel::codec
