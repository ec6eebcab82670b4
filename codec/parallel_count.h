// The counting pass of a compression on several threads: workers read the
// source in pieces (SourcePieces) at their own offsets and count each piece
// on its own, so that the encoding pass can place every piece's codes.
#pragma once

#include <cstdint>
#include <vector>

#include "byte_source.h"
#include "codec_error.h"
#include "progress.h"
#include "source_pieces.h"

namespace vorsel::codec {

// The counts of every piece of the first `pieces.length()` bytes of
// `source`, counted by `threads` workers (at least 2). Progress is reported
// from the calling thread over the length. Throws CodecError: kSourceChanged
// when a piece reads short, kIo from the source, kCancelled.
std::vector<PieceCounts> CountPiecesInParallel(ByteSource& source, const SourcePieces& pieces,
                                               unsigned threads, const Progress& progress);

// The error of a source that no longer reads as it did.
CodecError SourceChanged(const ByteSource& source);

}  // namespace vorsel::codec
