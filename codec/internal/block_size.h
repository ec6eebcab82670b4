// The size of the blocks in which the passes read and write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace vorsel::codec {

// Large enough that a read or write costs little per byte, small enough to
// stay in the second-level cache and to touch few fresh pages in a short run.
inline constexpr std::size_t kBlockSize = std::size_t{1} << 18;

// The block in which a restore reads its archive: twice the other passes'
// block, which restored text 2 % and executables 4 % faster on one thread
// (fewer spans, so fewer marked rounds and writes to the sink; the bench,
// three interleaved pairs of runs each), and still leaves the block, its
// output and the lookup table within a second-level cache of 1 MiB.
inline constexpr std::size_t kRestoreBlockSize = 2 * kBlockSize;

// The block for an input of `length` bytes: a small input gets a small
// buffer, so short runs (and fuzzing) do not pay for a megabyte each.
inline std::size_t BlockSizeFor(std::uint64_t length) {
  constexpr std::size_t kSmallest = 4096;
  if (length >= kBlockSize) return kBlockSize;
  return length <= kSmallest ? kSmallest : static_cast<std::size_t>(length);
}

// The restore's block for a data part of `length` bytes, alike.
inline std::size_t RestoreBlockSizeFor(std::uint64_t length) {
  return length >= kRestoreBlockSize ? kRestoreBlockSize : BlockSizeFor(length);
}

// A buffer whose bytes start undefined: the passes write every byte before
// they read it, and a run over a short file should not pay for zeroing
// fresh pages first.
class ByteBlock {
 public:
  explicit ByteBlock(std::size_t size)
      : bytes_(std::make_unique_for_overwrite<std::uint8_t[]>(size)), size_(size) {}
  std::uint8_t* data() { return bytes_.get(); }
  std::size_t size() const { return size_; }
  std::span<std::uint8_t> span() { return {bytes_.get(), size_}; }
  std::uint8_t& operator[](std::size_t i) { return bytes_[i]; }

 private:
  std::unique_ptr<std::uint8_t[]> bytes_;
  std::size_t size_;
};

}  // namespace vorsel::codec
