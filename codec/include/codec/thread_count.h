// How many threads a run uses. The count changes only the speed of a run,
// never its output; it may be asked from any thread.
#pragma once

namespace vorsel::codec {

// A requested count of 0 means every core the process may use, of which a run over a
// short input uses only as many as pay for themselves
// (internal/speed_choices.h).
inline constexpr unsigned kEveryCore = 0;

// The thread count that `requested` asks for on this machine: `requested`
// itself, or for kEveryCore the number of cores the process may run on
// (its affinity mask: under `taskset -c 2-14` 13 of 15; at least 1).
unsigned ResolveThreadCount(unsigned requested);

}  // namespace vorsel::codec
