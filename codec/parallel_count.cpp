#include "parallel_count.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "block_size.h"
#include "pair_counter.h"
#include "speed_choices.h"
#include "worker_team.h"

namespace vorsel::codec {

CodecError SourceChanged(const ByteSource& source) {
  return CodecError(Reason::kChangedWhileCompressing, source.name());
}

void CheckSourceEndsAt(ByteSource& source, std::uint64_t length) {
  // The read past the end comes first: a source file answers it with
  // kGrewWhileRead at the length it reported, as its reads in order do.
  std::uint8_t beyond;
  if (source.ReadAt(length, {&beyond, 1}) != 0)
    throw CodecError(Reason::kGrewWhileRead, source.name(), static_cast<std::int64_t>(length));
  if (source.Length() != length) throw SourceChanged(source);
}

std::vector<PieceCounts> CountPiecesInParallel(ByteSource& source, const SourcePieces& pieces,
                                               unsigned threads, const Progress& progress,
                                               const ThreadStarter& start) {
  std::vector<PieceCounts> counts(pieces.count());
  std::atomic<std::size_t> next_piece = 0;
  std::uint64_t done = 0;  // under the team's lock
  std::size_t pieces_done = 0;

  const unsigned workers = static_cast<unsigned>(std::min<std::size_t>(threads, pieces.count()));
  WorkerTeam team(
      workers,
      [&](unsigned) {
        // A piece is read a block at a time, which stays in the cache while it
        // is counted.
        ByteBlock block(std::min(kBlockSize, pieces.largest()));
        std::unique_ptr<PairCounter> pairs;
        for (;;) {
          const std::size_t piece = next_piece++;
          if (piece >= pieces.count() || team.stopping()) return;
          const std::size_t size = pieces.Size(piece);
          LaneCounts lanes{};
          ByteWeights weight{};
          for (std::size_t at = 0; at < size; at += block.size()) {
            const std::size_t part = std::min(block.size(), size - at);
            const std::span<const std::uint8_t> bytes =
                source.ViewAt(pieces.Begin(piece) + at, {block.data(), part});
            if (bytes.size() != part) throw SourceChanged(source);
            if (pairs) {
              pairs->Count(bytes.data(), part, weight);
            } else {
              CountBlock(bytes.data(), part, lanes);
            }
          }
          if (pairs) {
            pairs->Fold(weight);
            for (int v = 0; v < 256; ++v) counts[piece][v] = static_cast<std::uint32_t>(weight[v]);
          } else {
            for (int v = 0; v < 256; ++v) {
              std::uint32_t sum = 0;
              for (const auto& lane : lanes) sum += lane[v];
              counts[piece][v] = sum;
              weight[v] = sum;
            }
            // A worker whose first long piece has few common pairs counts the
            // rest by pairs, which for text takes half the time even with the
            // fold into the piece's counts.
            if (size >= kBlockSize && CountInPairs(weight.data(), size))
              pairs = std::make_unique<PairCounter>();
          }
          {
            const std::lock_guard<std::mutex> hold(team.lock());
            done += size;
            ++pieces_done;
          }
          team.WakeWriter();
        }
      },
      start);
  if (team.size() == 0) return {};

  std::unique_lock<std::mutex> hold(team.lock());
  while (pieces_done < pieces.count() && !team.failed()) {
    team.writer().wait_for(hold, kProgressInterval);
    const std::uint64_t reported = done;
    hold.unlock();
    ReportProgress(progress, reported, pieces.length());
    hold.lock();
  }
  hold.unlock();
  team.Finish();
  CheckSourceEndsAt(source, pieces.length());
  ReportProgress(progress, pieces.length(), pieces.length());
  return counts;
}

}  // namespace vorsel::codec
