#include "parallel_encode.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "block_size.h"
#include "parallel_count.h"
#include "source_pieces.h"
#include "worker_team.h"

namespace vorsel::codec {
namespace {

// The slice of a piece encoded between two checks that its codes stay within
// the bits its counts gave it: a source that changed under the pass can
// never write past the buffer.
constexpr std::size_t kSlice = 4096;
// Room past the counted bytes: one slice's worst case and the packer's slack.
constexpr std::size_t kSlack = 8 * kSlice + 16;

// One piece's codes, packed from its bit phase on. Byte 0 holds `phase`
// zero bits at its top; the last byte, when the piece ends inside it, holds
// the piece's last bits at its top.
struct EncodedPiece {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::size_t size = 0;
  bool ready = false;
};

}  // namespace

std::optional<std::uint64_t> EncodePiecesInParallel(const CoderTables& tables,
                                                    const BlockEncoder& encoder, ByteSource& source,
                                                    ByteSink& sink, unsigned threads,
                                                    const Progress& progress,
                                                    const ThreadStarter& start) {
  const SourcePieces pieces(tables.SourceBytes());
  const std::vector<PieceCounts>& counts = tables.PieceCountTable();
  const std::size_t piece_count = pieces.count();
  // Bit offset of every piece, and the data part's bit total at the end.
  std::vector<std::uint64_t> offsets(piece_count + 1);
  // Every slot gets room for the longest piece at once: one that grew for
  // each longer piece would touch fresh pages again and again.
  std::uint64_t most_bits = 0;
  for (std::size_t k = 0; k < piece_count; ++k) {
    std::uint64_t bits = 0;
    for (int v = 0; v < kByteValues; ++v)
      bits += std::uint64_t{counts[k][v]} * tables.CodeTable()[v].length;
    offsets[k + 1] = offsets[k] + bits;
    most_bits = std::max(most_bits, bits);
  }
  const std::size_t slot_capacity = static_cast<std::size_t>((7 + most_bits + 7) / 8) + kSlack;

  const unsigned workers = static_cast<unsigned>(std::min<std::size_t>(threads, piece_count));
  // Pieces encoded ahead of the one being written: one per worker and two
  // waiting, which keeps every worker busy while the calling thread writes
  // and memory at about 2 MiB per worker.
  const std::size_t in_flight = std::size_t{workers} + 2;
  std::vector<EncodedPiece> slots(in_flight);
  std::size_t next_piece = 0;  // the next piece a worker takes, under the lock
  std::size_t written = 0;     // pieces written to the sink, under the lock
  source.Seek(0);

  WorkerTeam team(
      workers,
      [&](unsigned) {
        // A piece is read a block at a time, which stays in the cache while it
        // is encoded.
        ByteBlock block(std::min(kBlockSize, pieces.largest()));
        for (;;) {
          std::size_t piece;
          {
            std::unique_lock<std::mutex> hold(team.lock());
            team.workers().wait(hold, [&] {
              return team.stopping() || next_piece >= piece_count ||
                     next_piece < written + in_flight;
            });
            if (team.stopping() || next_piece >= piece_count) return;
            piece = next_piece++;
          }
          EncodedPiece& slot = slots[piece % in_flight];
          const std::size_t size = pieces.Size(piece);
          const unsigned phase = offsets[piece] % 8;
          const std::uint64_t bits = offsets[piece + 1] - offsets[piece];
          const std::size_t counted_bytes = static_cast<std::size_t>((phase + bits + 7) / 8);
          if (!slot.bytes)
            slot.bytes = std::make_unique_for_overwrite<std::uint8_t[]>(slot_capacity);
          std::uint8_t* const out = slot.bytes.get();
          BitPacker packer(out);
          if (phase != 0) packer.Put(0, phase);
          for (std::size_t at = 0; at < size; at += block.size()) {
            const std::size_t part = std::min(block.size(), size - at);
            const std::span<const std::uint8_t> bytes =
                source.ViewAt(pieces.Begin(piece) + at, {block.data(), part});
            if (bytes.size() != part) throw SourceChanged(source);
            for (std::size_t slice = 0; slice < part; slice += kSlice) {
              const std::size_t packed = static_cast<std::size_t>(packer.out() - out);
              if (packed > counted_bytes) throw SourceChanged(source);
              if (!encoder.Encode(bytes.data() + slice, std::min(kSlice, part - slice), packer))
                throw SourceChanged(source);
            }
          }
          const std::uint64_t packed_bits =
              static_cast<std::uint64_t>(packer.out() - out) * 8 + packer.pending_bits();
          if (packed_bits != phase + bits) throw SourceChanged(source);
          bool wanted;
          {
            const std::lock_guard<std::mutex> hold(team.lock());
            slot.size = counted_bytes;
            slot.ready = true;
            wanted = piece == written;
          }
          if (wanted) team.WakeWriter();
        }
      },
      start);
  if (team.size() == 0) return std::nullopt;

  // The partial byte where the last written piece ended, its bits at the top.
  std::uint8_t partial = 0;
  std::uint64_t data_bytes = 0;
  std::uint64_t done = 0;
  std::unique_lock<std::mutex> hold(team.lock());
  while (written < piece_count) {
    EncodedPiece& slot = slots[written % in_flight];
    if (team.failed()) break;
    if (!slot.ready) {
      team.writer().wait_for(hold, kProgressInterval);
      hold.unlock();
      ReportProgress(progress, done, pieces.length());
      hold.lock();
      continue;
    }
    hold.unlock();
    const std::size_t piece = written;
    std::uint8_t* const bytes = slot.bytes.get();
    if (offsets[piece] % 8 != 0) bytes[0] |= partial;
    const bool ends_inside_a_byte = offsets[piece + 1] % 8 != 0;
    const std::size_t whole = slot.size - (ends_inside_a_byte ? 1 : 0);
    if (ends_inside_a_byte) partial = bytes[whole];
    sink.Write({bytes, whole});
    data_bytes += whole;
    done += pieces.Size(piece);
    ReportProgress(progress, done, pieces.length());
    hold.lock();
    slot.ready = false;
    ++written;
    hold.unlock();
    team.WakeOneWorker();
    hold.lock();
  }
  hold.unlock();
  team.Finish();

  // The source must still end where it ended when it was counted: the
  // pieces may all have been read before it was cut short or grew.
  CheckSourceEndsAt(source, pieces.length());
  const unsigned tail = offsets[piece_count] % 8;
  if (tail != 0) {
    const std::uint8_t last = static_cast<std::uint8_t>(partial >> (8 - tail));
    sink.Write({&last, 1});
    ++data_bytes;
  }
  return data_bytes;
}

}  // namespace vorsel::codec
