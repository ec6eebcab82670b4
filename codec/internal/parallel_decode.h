// The data part of an archive decoded on several threads, by speculation.
//
// The data part is cut into chunks. A worker starts each chunk (but the
// first, which the calling thread decodes while the workers wake) at its
// first bit as if a code began there, marks code starts within the chunk's
// first window of bits, and decodes the chunk into a buffer of its own. The
// true walk, coming from the chunk before, goes on one code at a time
// until it stands on one of those marks: from there both walks agree, so
// the chunk's output before that point is dropped. A chunk that the true
// walk does not meet within the window is decoded on by that walk, with
// the table; after two such chunks in a row the rest of the data part goes
// on that one walk, as on one thread, and the workers stop. The calling
// thread never waits for a worker: while its next chunk is not ready it
// does a worker's work, and a chunk that every worker is still on it
// decodes itself. A sink that takes placements (byte_sink.h) gets each
// stitched chunk's output from a worker, not from the calling thread.
#pragma once

#include <cstdint>
#include <optional>

#include "codec/archive_reader.h"
#include "codec/byte_sink.h"
#include "codec/byte_source.h"
#include "codec/progress.h"
#include "thread_start.h"
#include "tree_shape.h"

namespace vorsel::codec {

// Decodes the data part of `source` (the archive of `tree`, whose shape is
// whole, with `data_bytes` bytes from archive offset `data_start`) into
// `sink` on `threads` threads in all (at least 2): the calling thread, which
// decodes and stitches too, and `threads` − 1 workers. Returns the bytes restored,
// or nothing (having read and written nothing) when no worker could be
// started or every code has one length (the one-walk reader maps those at
// the speed of memory). Progress counts the archive's bytes, reported from the calling
// thread, which alone appends to the sink. Throws kGrewWhileRead or
// kEndedEarly (at the offsets a read in order gives, having restored the
// whole units before them: restore_units.h) when the archive does not end
// where it ended at the start, kIo, kCancelled; and whatever else a worker
// throws, or the first placement that fails; every placement before a
// failure is done and extended when it leaves.
std::optional<std::uint64_t> DecodeInParallel(const DecoderTree& tree, const TreeShape& shape,
                                              ByteSource& source, std::uint64_t data_start,
                                              std::uint64_t data_bytes, ByteSink& sink,
                                              unsigned threads, const Progress& progress,
                                              const ThreadStarter& start = StartWorkerThread);

}  // namespace vorsel::codec
