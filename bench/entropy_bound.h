// The order-0 entropy of a file: the fewest bytes that any coder of single
// bytes with fixed codes can reach, the yardstick for a Huffman archive.
#pragma once

#include <cstdint>
#include <span>

namespace vorsel::bench {

// Sum over the byte values of −count × log2(count / n), in bytes (bits / 8).
double EntropyBoundBytes(std::span<const std::uint8_t> bytes);

}  // namespace vorsel::bench
