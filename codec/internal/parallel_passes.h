// The two passes of a compression on one team of threads, and the counts of
// every piece that the counting pass keeps in CoderTables for the encoding
// pass. Compress() runs both on one team, so that its threads start once;
// the public CountFrequencies and EncodeArchive start a team each.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "codec/byte_sink.h"
#include "codec/byte_source.h"
#include "codec/coder_tables.h"
#include "codec/progress.h"
#include "source_pieces.h"
#include "worker_team.h"

namespace vorsel::codec {

// The counts of every piece of a source counted in parallel, in order.
struct PieceCountTable {
  std::vector<PieceCounts> pieces;
};

// The door through which the passes reach the pieces' counts in
// CoderTables.
class ParallelPasses {
 public:
  // CoderTables::CountFrequencies on the threads of `team` (none: on this
  // thread), which a compression keeps for its EncodeArchive.
  static void CountFrequencies(CoderTables& tables, ByteSource& source, const Progress& progress,
                               WorkerTeam& team);
  // The counts of every piece when the source was counted in parallel, else
  // none.
  static std::span<const PieceCounts> PieceCountsOf(const CoderTables& tables);
};

// EncodeArchive on the threads of `team` (none: on this thread), the team
// that counted the tables.
std::uint64_t EncodeArchive(const CoderTables& tables, ByteSource& source, ByteSink& sink,
                            const Progress& progress, WorkerTeam& team);

}  // namespace vorsel::codec
