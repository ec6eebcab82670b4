// The counting pass of a compression on several threads: workers read the
// source in pieces (SourcePieces) at their own offsets and count each piece
// on its own, so that the encoding pass can place every piece's codes.
#pragma once

#include <cstdint>
#include <vector>

#include "codec/byte_source.h"
#include "codec/codec_error.h"
#include "codec/progress.h"
#include "source_pieces.h"
#include "worker_team.h"

namespace vorsel::codec {

// The counts of every piece of the first `pieces.length()` bytes of
// `source`, counted by `team` and the calling thread, or nothing when the
// team has no thread: the caller then counts on its own.
// Progress is reported from the calling thread over the length. Throws
// CodecError: kGrewWhileRead when the source has grown, kSourceChanged when
// a piece reads short, kIo from the source, kCancelled; and whatever else a
// worker throws (std::bad_alloc).
std::vector<PieceCounts> CountPiecesInParallel(ByteSource& source, const SourcePieces& pieces,
                                               WorkerTeam& team, const Progress& progress);

// The error of a source that no longer reads as it did.
CodecError SourceChanged(const ByteSource& source);

// Throws unless `source` still ends at `length`, which its passes read
// whole: kGrewWhileRead (as a read in order finds it) when there is more,
// SourceChanged when it is shorter.
void CheckSourceEndsAt(ByteSource& source, std::uint64_t length);

}  // namespace vorsel::codec
