// How many files huf may hold open at once, which bounds the outputs it
// keeps waiting in a batch.
#pragma once

#include <cstddef>

namespace vorsel::cli {

// POSIX: the soft limit on open descriptors (`ulimit -n`). Windows: a
// number no run reaches, as handles have no such limit worth counting.
std::size_t OpenFileLimit();

}  // namespace vorsel::cli
