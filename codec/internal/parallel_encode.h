// The encoding pass of a compression on several threads.
//
// The bit offset of every piece is a prefix sum of count × code length over
// the pieces' counts, so each worker encodes its pieces into buffers of its
// own, starting at the piece's bit phase (offset mod 8). The calling thread
// writes the buffers to the sink in order and ORs the byte in which two
// neighbours meet, which gives the very bytes that one thread writes. A sink
// that takes placements gets each piece's bytes from its worker instead,
// all but the bytes it shares with its neighbours, which the calling thread
// merges and places.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "block_encoder.h"
#include "codec/byte_sink.h"
#include "codec/byte_source.h"
#include "codec/coder_tables.h"
#include "codec/progress.h"
#include "worker_team.h"

namespace vorsel::codec {

// Writes the data part of the archive of `source` to `sink` and returns its
// length in bytes, or nothing (having written nothing) when no worker could
// be started. `tables` must hold the piece counts of a parallel
// CountFrequencies over the same source; `team` and the calling thread
// encode the pieces. Progress
// runs over the source's length from the calling thread. Throws
// CodecError: kGrewWhileRead, kSourceChanged, kIo, kCancelled; and whatever
// else a worker throws.
//
// `handed_over`, for the tests of that moment, is called with a piece on the
// thread that made it, into a sink that takes placements, once its slot has
// gone to the writer and before its bytes are placed.
std::optional<std::uint64_t> EncodePiecesInParallel(
    const CoderTables& tables, const BlockEncoder& encoder, ByteSource& source, ByteSink& sink,
    WorkerTeam& team, const Progress& progress,
    const std::function<void(std::size_t piece)>& handed_over = {});

}  // namespace vorsel::codec
