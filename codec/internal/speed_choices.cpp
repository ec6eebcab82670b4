/*
 * Turns input sizes, byte counts and tree shape into thread counts, an encoder loop, a counting
 * method and a lookup width. Both thread choices go through ThreadsWorthUsing, which sizes only a
 * kEveryCore request. The others compare figures of the data with the header's thresholds, and
 * nothing is kept between calls.
 */
#include "speed_choices.h"

#include <algorithm>
#include <cmath>

#include "bit_packer.h"
#include "codec/coder_tables.h"
#include "codec/thread_count.h"
#include "source_pieces.h"
#include "tree_shape.h"

namespace vorsel::codec {

unsigned ThreadsWorthUsing(std::uint64_t bytes, std::uint64_t per_worker, unsigned requested) {
  if (requested != kEveryCore) return requested;
  // The upper bound is at least 1, as std::clamp needs; 5.5 MiB at 1 MiB per worker gives 5
  // threads on 8 cores.
  return static_cast<unsigned>(
      std::clamp<std::uint64_t>(bytes / per_worker, 1, ResolveThreadCount(kEveryCore)));
}

unsigned RestoreThreads(std::uint64_t data_bytes, const TreeShape& shape, unsigned requested) {
  // A tree that is not whole restores on one walk whatever the count.
  const std::uint64_t most_restored =
      shape.shortest_code > 0 ? data_bytes * 8 / static_cast<unsigned>(shape.shortest_code)
                              : data_bytes;
  // 24 MiB with a shortest code of 2 bits counts as 96 MiB, worth 8 threads.
  return ThreadsWorthUsing(most_restored, kRestoredBytesPerWorker, requested);
}

unsigned CompressionWorkers(std::uint64_t bytes, unsigned requested) {
  const unsigned threads = ThreadsWorthUsing(bytes, kBytesPerWorker, requested);
  const std::size_t pieces = SourcePieces(bytes).count();
  if (threads < 2 || pieces < 2) return 0;
  return static_cast<unsigned>(std::min<std::size_t>(threads - 1, pieces));
}

EncoderLoop ChooseEncoderLoop(const CoderTables& tables) {
  unsigned longest = 0;
  unsigned shortest = kMaxCodeLength;
  for (const Code& code : tables.CodeTable()) {
    // A zero length would pull `shortest` to 0 and keep equal-length tables from kFixedLength.
    if (code.length == 0) continue;
    longest = std::max(longest, code.length);
    shortest = std::min(shortest, code.length);
  }
  if (longest > kGroupBits) return EncoderLoop::kLongCodes;
  if (longest == shortest) return EncoderLoop::kFixedLength;
  const std::uint64_t bytes = tables.SourceBytes();
  if (bytes >= kLongInputBytes && static_cast<double>(tables.EncodedBitCount()) <=
                                      kFewPairsBitsPerByte * static_cast<double>(bytes))
    return EncoderLoop::kPairs;
  return EncoderLoop::kGroups;
}

bool CountInPairs(const std::int64_t* weight, std::uint64_t bytes) {
  double bits = 0;
  for (int v = 0; v < kByteValues; ++v) {
    // log2(0) is minus infinity, and zero times that makes the sum NaN.
    if (weight[v] == 0) continue;
    const double share = static_cast<double>(weight[v]) / static_cast<double>(bytes);
    bits -= share * std::log2(share);
  }
  // The sum is the entropy: 128 equally common values give 7 and pass, 256 give 8 and fail.
  return bits <= kFewPairsBitsPerByte;
}

int ChooseLookupBits(const TreeShape& shape, std::uint64_t data_bytes) {
  if (data_bytes >= kWideLookupDataBytes && shape.whole && shape.shortest_code <= kShortCodeBits)
    return 14;
  return 12;
}

}  // namespace vorsel::codec
