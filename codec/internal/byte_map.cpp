#include "byte_map.h"

#include "bit_packer.h"
#include "processor_features.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Without this macro the vector functions are not compiled, CanTakeByteMapPath refuses both vector
// paths, and MapBytes sends them to the scalar loop.
#define VORSEL_X86_VECTORS 1
#include <immintrin.h>
#endif

namespace vorsel::codec {
namespace {

void MapBytesScalar(const std::uint8_t* map, const std::uint8_t* in, std::uint8_t* out,
                    std::size_t size) {
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    // Eight loads before the stores, so that `in` == `out` stays exact and
    // the loads need not wait on the stores.
    std::uint8_t b[8];
    for (int k = 0; k < 8; ++k) b[k] = map[in[i + k]];
    for (int k = 0; k < 8; ++k) out[i + k] = b[k];
  }
  for (; i < size; ++i) out[i] = map[in[i]];
}

#ifdef VORSEL_X86_VECTORS

__attribute__((target("avx2"))) void MapBytesAvx2(const std::uint8_t* map, const std::uint8_t* in,
                                                  std::uint8_t* out, std::size_t size) {
  // Row r of the map (its values for high nibble r) in both lanes: a shuffle
  // by the low nibble looks up 32 bytes of one row at once. The sixteen
  // rows' answers are then merged by a tree of blends, one level per bit of
  // the high nibble, highest first: a blend takes its mask from the sign
  // of each byte. Against one compare, and and or per row (64 operations
  // per 32 bytes): 35.
  __m256i rows[16];
  for (int r = 0; r < 16; ++r)
    rows[r] = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(map + 16 * r)));
  const __m256i low_nibble = _mm256_set1_epi8(0x0F);
  std::size_t i = 0;
  for (; i + 32 <= size; i += 32) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
    const __m256i low = _mm256_and_si256(bytes, low_nibble);
    __m256i found[16];
    for (int r = 0; r < 16; ++r) found[r] = _mm256_shuffle_epi8(rows[r], low);
    // The blends' masks are the bytes' bits 7, 6, 5 and 4 in turn, each
    // brought to the top by doubling the bytes.
    __m256i mask = bytes;
    for (int width = 8; width >= 1; width /= 2) {
      for (int r = 0; r < width; ++r)
        found[r] = _mm256_blendv_epi8(found[r], found[r + width], mask);
      mask = _mm256_add_epi8(mask, mask);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), found[0]);
  }
  MapBytesScalar(map, in + i, out + i, size - i);
}

#endif

template <int kLength>
void MapGroupsOf(const std::uint8_t* symbol, const std::uint8_t* bytes, std::uint64_t at,
                 std::size_t groups, std::uint8_t* out) {
  // Groups that one load's 57 usable bits hold whole.
  constexpr std::size_t kPerLoad = 56 / kLength;
  std::size_t done = 0;
  // With 5-bit groups one load serves 56 / 5 = 11 groups and `at` moves on by 55 bits. The bound
  // keeps a full round from writing past out[groups - 1].
  for (; done + kPerLoad <= groups; done += kPerLoad) {
    // The load starts at the byte that holds bit `at`; the shift drops the 0 to 7 bits before it,
    // so the next group begins at the top bit and at least 57 bits remain.
    std::uint64_t window = LoadBigEndian64(bytes + (at >> 3)) << (at & 7);
    for (std::size_t k = 0; k < kPerLoad; ++k) {
      out[done + k] = symbol[window >> (64 - kLength)];
      window <<= kLength;
    }
    at += kPerLoad * kLength;
  }
  // The groups left over are too few for a full round, so each gets a load of its own.
  for (; done < groups; ++done) {
    const std::uint64_t window = LoadBigEndian64(bytes + (at >> 3)) << (at & 7);
    out[done] = symbol[window >> (64 - kLength)];
    at += kLength;
  }
}

}  // namespace

bool CanTakeByteMapPath(ByteMapPath path) {
  switch (path) {
    case ByteMapPath::kScalar:
      return true;
    case ByteMapPath::kAvx2:
#ifdef VORSEL_X86_VECTORS
      return UsableProcessorFeatures().avx2;
#else
      return false;
#endif
  }
  return false;
}

ByteMapPath FastestByteMapPath() {
  return CanTakeByteMapPath(ByteMapPath::kAvx2) ? ByteMapPath::kAvx2 : ByteMapPath::kScalar;
}

void MapBytes(const std::array<std::uint8_t, 256>& map, const std::uint8_t* in, std::uint8_t* out,
              std::size_t size, ByteMapPath path) {
  switch (path) {
#ifdef VORSEL_X86_VECTORS
    case ByteMapPath::kAvx2:
      return MapBytesAvx2(map.data(), in, out, size);
#endif
    default:
      return MapBytesScalar(map.data(), in, out, size);
  }
}

void MapGroups(int length, const std::array<std::uint8_t, 256>& symbol, const std::uint8_t* bytes,
               std::uint64_t at, std::size_t groups, std::uint8_t* out) {
  switch (length) {
    case 1:
      return MapGroupsOf<1>(symbol.data(), bytes, at, groups, out);
    case 2:
      return MapGroupsOf<2>(symbol.data(), bytes, at, groups, out);
    case 3:
      return MapGroupsOf<3>(symbol.data(), bytes, at, groups, out);
    case 4:
      return MapGroupsOf<4>(symbol.data(), bytes, at, groups, out);
    case 5:
      return MapGroupsOf<5>(symbol.data(), bytes, at, groups, out);
    case 6:
      return MapGroupsOf<6>(symbol.data(), bytes, at, groups, out);
    case 7:
      return MapGroupsOf<7>(symbol.data(), bytes, at, groups, out);
    // Any length outside 1..7 lands here and is read as 8-bit groups, so the caller must keep to
    // the range.
    default:
      return MapGroupsOf<8>(symbol.data(), bytes, at, groups, out);
  }
}

}  // namespace vorsel::codec
