#include "parallel_count.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "worker_team.h"

namespace vorsel::codec {

CodecError SourceChanged(const ByteSource& source) {
  return CodecError(Reason::kChangedWhileCompressing, source.name());
}

std::vector<PieceCounts> CountPiecesInParallel(ByteSource& source, const SourcePieces& pieces,
                                               unsigned threads, const Progress& progress) {
  std::vector<PieceCounts> counts(pieces.count());
  std::atomic<std::size_t> next_piece = 0;
  std::uint64_t done = 0;  // under the team's lock
  std::size_t pieces_done = 0;

  const unsigned workers = static_cast<unsigned>(std::min<std::size_t>(threads, pieces.count()));
  WorkerTeam team(workers, [&](unsigned) {
    const std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[pieces.largest()]);
    for (;;) {
      const std::size_t piece = next_piece++;
      if (piece >= pieces.count() || team.stopping()) return;
      const std::size_t size = pieces.Size(piece);
      if (source.ReadAt(pieces.Begin(piece), {buffer.get(), size}) != size)
        throw SourceChanged(source);
      LaneCounts lanes{};
      CountBlock(buffer.get(), size, lanes);
      for (int v = 0; v < 256; ++v) {
        std::uint32_t sum = 0;
        for (const auto& lane : lanes) sum += lane[v];
        counts[piece][v] = sum;
      }
      {
        const std::lock_guard<std::mutex> hold(team.lock());
        done += size;
        ++pieces_done;
      }
      team.changed().notify_all();
    }
  });

  std::unique_lock<std::mutex> hold(team.lock());
  while (pieces_done < pieces.count() && !team.failed()) {
    team.changed().wait_for(hold, kProgressInterval);
    const std::uint64_t reported = done;
    hold.unlock();
    ReportProgress(progress, reported, pieces.length());
    hold.lock();
  }
  hold.unlock();
  team.Finish();
  ReportProgress(progress, pieces.length(), pieces.length());
  return counts;
}

}  // namespace vorsel::codec
