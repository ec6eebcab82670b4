// Codes of one length L as a plain map: restoring turns every group of L
// bits into its byte, compressing every byte into its group. For L = 8 both
// are a permutation of the 256 byte values, taken 32 bytes at a time with
// AVX2 where the processor has it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vorsel::codec {

// The instructions a byte map runs on. Every path gives the same bytes.
enum class ByteMapPath {
  kScalar,  // one table load per byte; any processor
  kAvx2,    // 16 nibble shuffles per 32 bytes
};

// Whether this processor (and this build) can take `path`, and the tests
// have not turned it off (processor_features.h).
bool CanTakeByteMapPath(ByteMapPath path);

// The fastest path CanTakeByteMapPath allows.
ByteMapPath FastestByteMapPath();

// out[i] = map[in[i]] for i < size; `in` and `out` may be the same buffer,
// but must not overlap otherwise. `path` must be one CanTakeByteMapPath
// allows.
void MapBytes(const std::array<std::uint8_t, 256>& map, const std::uint8_t* in, std::uint8_t* out,
              std::size_t size, ByteMapPath path = FastestByteMapPath());

// out[i] = symbol[group i] for `groups` groups of `length` (1..8) bits
// from bit `at` of `bytes`, most significant bit first. `bytes` must have
// 8 readable bytes past the byte of the last group's last bit.
void MapGroups(int length, const std::array<std::uint8_t, 256>& symbol, const std::uint8_t* bytes,
               std::uint64_t at, std::size_t groups, std::uint8_t* out);

}  // namespace vorsel::codec
