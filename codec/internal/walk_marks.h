// Where a walk through the data part stands, and the code starts it marks,
// by which a second walk over the same bits finds that the two agree.
#pragma once

#include <cstdint>
#include <vector>

namespace vorsel::codec {

// Where a walk stands: the next bit of the data part, and the node reached.
struct WalkState {
  std::uint64_t position;
  int node;
};

// Code starts that a walk stood on in a window of bits. Only some of them
// are marked (where a run of table lookups begins), which is enough: once
// two walks are in step, they stand on every mark together.
class Marks {
 public:
  void Reset(std::uint64_t from, std::uint64_t bits) {
    from_ = from;
    bits_ = bits;
    words_.assign(static_cast<std::size_t>((bits + 63) / 64), 0);
  }
  // Positions outside the window are let go.
  void Mark(std::uint64_t position) {
    const std::uint64_t offset = position - from_;
    if (offset < bits_) words_[offset >> 6] |= std::uint64_t{1} << (offset & 63);
  }
  bool Has(std::uint64_t position) const {
    const std::uint64_t offset = position - from_;
    return position >= from_ && offset < bits_ && (words_[offset >> 6] >> (offset & 63)) & 1;
  }
  std::uint64_t end() const { return from_ + bits_; }

 private:
  std::uint64_t from_ = 0;
  std::uint64_t bits_ = 0;
  std::vector<std::uint64_t> words_;
};

}  // namespace vorsel::codec
