// Packs codes most significant bit first through a 64-bit buffer.
#pragma once

#include <cstdint>
#include <cstring>
#ifdef _MSC_VER
#include <stdlib.h>
#endif

namespace vorsel::codec {

// One instruction on every compiler we build with (std::byteswap is C++23).
inline std::uint64_t SwapBytes64(std::uint64_t value) {
#ifdef _MSC_VER
  return _byteswap_uint64(value);
#else
  return __builtin_bswap64(value);
#endif
}

inline void StoreBigEndian64(std::uint8_t* out, std::uint64_t value) {
  value = SwapBytes64(value);
  std::memcpy(out, &value, sizeof value);
}

inline std::uint64_t LoadBigEndian64(const std::uint8_t* in) {
  std::uint64_t value;
  std::memcpy(&value, in, sizeof value);
  return SwapBytes64(value);
}

// Bits that may be put between two flushes: 7 pending + 56 < 64.
inline constexpr unsigned kGroupBits = 56;

// The pending bits sit at the top of `buffer_`; FlushBits() stores whole bytes
// and keeps the 0..7 bits of a partial byte. Between flushes the codes put
// may add up to at most 56 bits, so that the buffer never overflows.
class BitPacker {
 public:
  explicit BitPacker(std::uint8_t* out) : out_(out) {}

  // Adds a code of 1..56 bits (its `length` low bits of `bits`).
  void Put(std::uint64_t bits, unsigned length) {
    buffer_ |= bits << (64 - count_ - length);
    count_ += length;
  }

  // Adds a code of 1..56 bits given at the top of `bits` (its first bit in
  // bit 63, every bit below the code zero).
  void PutLeftAligned(std::uint64_t bits, unsigned length) {
    buffer_ |= bits >> count_;
    count_ += length;
  }

  // Stores the whole bytes; writes 8 bytes at the output position, of which
  // only count / 8 count, so the output needs 8 bytes of slack.
  void FlushBits() {
    StoreBigEndian64(out_, buffer_);
    out_ += count_ >> 3;
    buffer_ <<= count_ & ~7u;
    count_ &= 7;
  }

  // Adds a code of any length up to 64 bits, flushing as it goes.
  void PutLong(std::uint64_t bits, unsigned length) {
    while (length > 32) {
      length -= 32;
      Put((bits >> length) & 0xFFFFFFFFu, 32);
      FlushBits();
    }
    Put(bits & ((std::uint64_t{1} << length) - 1), length);
    FlushBits();
  }

  std::uint8_t* out() const { return out_; }
  void set_out(std::uint8_t* out) { out_ = out; }
  // 0..7 after a FlushBits.
  unsigned pending_bits() const { return count_; }
  // The pending bits right-aligned, as the archive's partial last byte holds them.
  std::uint8_t PartialByte() const {
    return count_ == 0 ? 0 : static_cast<std::uint8_t>(buffer_ >> (64 - count_));
  }

 private:
  std::uint8_t* out_;
  std::uint64_t buffer_ = 0;
  unsigned count_ = 0;
};

}  // namespace vorsel::codec
