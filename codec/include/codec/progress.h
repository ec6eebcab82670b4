// Progress reporting shared by every long pass of the codec.
//
// The callback runs on the thread that called the pass, never on a worker,
// so it may touch what that thread owns; its answer is the only way to
// cancel a run.
#pragma once

#include <cstdint>
#include <functional>

namespace vorsel::codec {

// Called about once per block (256 KiB) with the bytes done so far of the
// pass's total, never once per byte. Returning false cancels the run: the
// pass then throws CodecError{kCancelled}. An empty function reports nothing.
using Progress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// Calls `progress` when set and throws CodecError{kCancelled} when it says stop.
void ReportProgress(const Progress& progress, std::uint64_t done, std::uint64_t total);

}  // namespace vorsel::codec
