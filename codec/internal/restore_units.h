// The units in which a restore that fails keeps what it has written.
//
// A failure found while the data part is restored (an archive cut short or
// grown while it is read, a step into a missing child) leaves in the sink
// exactly the restored bytes of the codes that end within the data part's
// whole units before the offset where the failure was found, whatever the
// thread count: the one-thread reader and the parallel chunks both stop
// there.
#pragma once

#include <cstdint>

namespace vorsel::codec {

// Small enough that a unit's output (at most 8 bytes for each of its bytes)
// fits the one-thread reader's output block; it divides the read blocks and
// the parallel chunks.
inline constexpr std::uint64_t kRestoreUnitBytes = std::uint64_t{32} << 10;

// The data-part byte at which the whole units before `data_offset` end.
inline std::uint64_t WholeUnitsBefore(std::uint64_t data_offset) {
  return data_offset / kRestoreUnitBytes * kRestoreUnitBytes;
}

}  // namespace vorsel::codec
