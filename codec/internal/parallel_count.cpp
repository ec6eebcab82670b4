#include "parallel_count.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>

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

namespace {

// Counts whole pieces for one thread, a block at a time, which stays in the
// cache while it is counted.
class PieceCounter {
 public:
  PieceCounter(ByteSource& source, const SourcePieces& pieces)
      : source_(source), pieces_(pieces), block_(std::min(kBlockSize, pieces.largest())) {}

  void Count(std::size_t piece, PieceCounts& counts) {
    const std::size_t size = pieces_.Size(piece);
    LaneCounts lanes{};
    ByteWeights weight{};
    for (std::size_t at = 0; at < size; at += block_.size()) {
      const std::size_t part = std::min(block_.size(), size - at);
      const std::span<const std::uint8_t> bytes =
          source_.ViewAt(pieces_.Begin(piece) + at, {block_.data(), part});
      if (bytes.size() != part) throw SourceChanged(source_);
      if (pairs_) {
        pairs_->Count(bytes.data(), part, weight);
      } else {
        CountBlock(bytes.data(), part, lanes);
      }
    }
    if (pairs_) {
      pairs_->Fold(weight);
      for (int v = 0; v < 256; ++v) counts[v] = static_cast<std::uint32_t>(weight[v]);
      return;
    }
    for (int v = 0; v < 256; ++v) {
      std::uint32_t sum = 0;
      for (const auto& lane : lanes) sum += lane[v];
      counts[v] = sum;
      weight[v] = sum;
    }
    // A thread whose first long piece has few common pairs counts the rest
    // by pairs, which for text takes half the time even with the fold into
    // the piece's counts.
    if (size >= kBlockSize && CountInPairs(weight.data(), size))
      pairs_ = std::make_unique<PairCounter>();
  }

 private:
  ByteSource& source_;
  const SourcePieces& pieces_;
  ByteBlock block_;
  std::unique_ptr<PairCounter> pairs_;
};

}  // namespace

std::vector<PieceCounts> CountPiecesInParallel(ByteSource& source, const SourcePieces& pieces,
                                               WorkerTeam& team, const Progress& progress) {
  if (team.size() == 0) return {};
  std::vector<PieceCounts> counts(pieces.count());
  std::atomic<std::size_t> next_piece = 0;
  std::uint64_t done = 0;  // under the team's lock
  std::size_t pieces_done = 0;

  WorkerTeam::Job job = team.Run([&](unsigned) {
    PieceCounter counter(source, pieces);
    for (;;) {
      const std::size_t piece = next_piece++;
      if (piece >= pieces.count() || team.stopping()) return;
      counter.Count(piece, counts[piece]);
      {
        const std::lock_guard<std::mutex> hold(team.lock());
        done += pieces.Size(piece);
        ++pieces_done;
      }
      team.WakeWriter();
    }
  });

  // The calling thread counts pieces too, between its reports, so that the
  // pass goes at least as fast as on one thread however late the workers
  // start.
  std::optional<PieceCounter> own;
  std::unique_lock<std::mutex> hold(team.lock());
  while (pieces_done < pieces.count() && !team.failed()) {
    hold.unlock();
    const std::size_t piece = next_piece++;
    if (piece < pieces.count()) {
      if (!own) own.emplace(source, pieces);
      own->Count(piece, counts[piece]);
      hold.lock();
      done += pieces.Size(piece);
      ++pieces_done;
    } else {
      hold.lock();
      team.writer().wait_for(hold, kProgressInterval);
    }
    const std::uint64_t reported = done;
    hold.unlock();
    ReportProgress(progress, reported, pieces.length());
    hold.lock();
  }
  hold.unlock();
  job.Finish();
  CheckSourceEndsAt(source, pieces.length());
  ReportProgress(progress, pieces.length(), pieces.length());
  return counts;
}

}  // namespace vorsel::codec
