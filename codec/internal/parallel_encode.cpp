#include "parallel_encode.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "block_size.h"
#include "codec/source_pieces.h"
#include "ordered_slots.h"
#include "parallel_count.h"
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
  // Without placements, the piece's bytes, which the writer writes; with
  // them, the worker's own buffer holds them and places all but the first
  // and last, which it may share with its neighbours: the writer merges
  // those.
  std::unique_ptr<std::uint8_t[]> bytes;
  std::size_t size = 0;
  std::uint8_t first = 0;
  std::uint8_t last = 0;
};

// Places the bytes of `piece`, packed in `bytes`, that no neighbour shares:
// all but a first byte that the piece before ends in, and a last byte that
// the piece after begins in. Offsets count from the data part's start.
void PlaceOwnBytes(Placement& placement, const std::vector<std::uint64_t>& offsets,
                   std::size_t piece, const std::uint8_t* bytes, std::size_t size) {
  const std::size_t begin = offsets[piece] % 8 != 0 ? 1 : 0;
  const std::size_t end = size - (offsets[piece + 1] % 8 != 0 ? 1 : 0);
  if (begin < end) placement.PlaceAt(offsets[piece] / 8 + begin, {bytes + begin, end - begin});
}

// Encodes whole pieces for one thread, each into a buffer of the slots'
// capacity. A piece is read a block at a time, which stays in the cache
// while it is encoded.
class PieceEncoder {
 public:
  PieceEncoder(const BlockEncoder& encoder, ByteSource& source, const SourcePieces& pieces,
               const std::vector<std::uint64_t>& offsets)
      : encoder_(encoder),
        source_(source),
        pieces_(pieces),
        offsets_(offsets),
        block_(std::min(kBlockSize, pieces.largest())) {}

  // Packs `piece` into `out` from its bit phase on and returns the bytes
  // it takes; throws SourceChanged when it does not give the bits counted.
  std::size_t Encode(std::size_t piece, std::uint8_t* out) {
    const std::size_t size = pieces_.Size(piece);
    const unsigned phase = offsets_[piece] % 8;
    const std::uint64_t bits = offsets_[piece + 1] - offsets_[piece];
    const std::size_t counted_bytes = static_cast<std::size_t>((phase + bits + 7) / 8);
    BitPacker packer(out);
    if (phase != 0) packer.Put(0, phase);
    for (std::size_t at = 0; at < size; at += block_.size()) {
      const std::size_t part = std::min(block_.size(), size - at);
      const std::span<const std::uint8_t> bytes =
          source_.ViewAt(pieces_.Begin(piece) + at, {block_.data(), part});
      if (bytes.size() != part) throw SourceChanged(source_);
      for (std::size_t slice = 0; slice < part; slice += kSlice) {
        const std::size_t packed = static_cast<std::size_t>(packer.out() - out);
        if (packed > counted_bytes) throw SourceChanged(source_);
        if (!encoder_.Encode(bytes.data() + slice, std::min(kSlice, part - slice), packer))
          throw SourceChanged(source_);
      }
    }
    const std::uint64_t packed_bits =
        static_cast<std::uint64_t>(packer.out() - out) * 8 + packer.pending_bits();
    if (packed_bits != phase + bits) throw SourceChanged(source_);
    return counted_bytes;
  }

 private:
  const BlockEncoder& encoder_;
  ByteSource& source_;
  const SourcePieces& pieces_;
  const std::vector<std::uint64_t>& offsets_;
  ByteBlock block_;
};

}  // namespace

std::optional<std::uint64_t> EncodePiecesInParallel(
    const CoderTables& tables, const BlockEncoder& encoder, ByteSource& source, ByteSink& sink,
    WorkerTeam& team, const Progress& progress,
    const std::function<void(std::size_t piece)>& handed_over) {
  if (team.size() == 0) return std::nullopt;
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

  const unsigned workers = static_cast<unsigned>(std::min<std::size_t>(team.size(), piece_count));
  // With placements, the workers put their pieces' bytes in the sink
  // themselves, and the writer only merges the bytes two pieces share.
  Placement* const placement = sink.placement();
  // Pieces encoded ahead of the one being written. Without placements, one
  // per worker and two waiting, which keeps every worker busy while the
  // calling thread writes and memory at about 2 MiB per worker. With them a
  // slot holds two bytes, and three per worker keep a worker from waiting
  // while a slow piece holds up the ones after it (1.1-1.3 times the speed
  // of one per worker on 8 and 15 threads).
  const std::size_t in_flight = placement ? 3 * std::size_t{workers} + 2 : std::size_t{workers} + 2;
  OrderedSlots<EncodedPiece> slots(team, piece_count, in_flight);
  source.Seek(0);
  // Encodes `piece` into `bytes`, keeps its ends in its slot and places it.
  const auto make_piece = [&](PieceEncoder& piece_encoder, std::size_t piece, std::uint8_t* bytes) {
    const std::size_t size = piece_encoder.Encode(piece, bytes);
    EncodedPiece& slot = slots[piece];
    slot.size = size;
    slot.first = bytes[0];
    slot.last = bytes[size - 1];
    // A piece the writer took over is the writer's to place. Once Finish()
    // has handed the slot to the writer, it may free and go to a later
    // piece at any moment: nothing here reads it again.
    if (slots.Finish(piece) && placement) {
      if (handed_over) handed_over(piece);
      PlaceOwnBytes(*placement, offsets, piece, bytes, size);
    }
  };

  WorkerTeam::Job job = team.Run([&](unsigned) {
    PieceEncoder piece_encoder(encoder, source, pieces, offsets);
    std::unique_ptr<std::uint8_t[]> own_bytes;
    while (const auto task = slots.Take()) {
      std::unique_ptr<std::uint8_t[]>& buffer = placement ? own_bytes : slots[task->item].bytes;
      if (!buffer) buffer = std::make_unique_for_overwrite<std::uint8_t[]>(slot_capacity);
      make_piece(piece_encoder, task->item, buffer.get());
    }
  });

  // The writer never waits for a worker (a busy machine may not run it for
  // a while): while its next piece is not ready, it takes a piece no worker
  // has taken, as a worker does; when every piece within the ring is taken,
  // it encodes the next one itself, into a buffer of its own, which keeps
  // the pass at the speed of one thread.
  std::optional<PieceEncoder> own_encoder;
  std::unique_ptr<std::uint8_t[]> own_bytes;
  const auto own = [&] {
    if (!own_encoder) {
      own_encoder.emplace(encoder, source, pieces, offsets);
      own_bytes = std::make_unique_for_overwrite<std::uint8_t[]>(slot_capacity);
    }
  };
  // The partial byte where the last written piece ended, its bits at the top.
  std::uint8_t partial = 0;
  std::uint64_t done = 0;
  // Encoding hands no piece back to be placed.
  const auto place_nothing = [](std::size_t) {};
  const auto make_ahead = [&](std::size_t free) {
    own();
    std::unique_ptr<std::uint8_t[]>& buffer = placement ? own_bytes : slots[free].bytes;
    if (!buffer) buffer = std::make_unique_for_overwrite<std::uint8_t[]>(slot_capacity);
    make_piece(*own_encoder, free, buffer.get());
  };
  std::unique_lock<std::mutex> hold(team.lock());
  while (slots.written() < piece_count && !team.failed()) {
    const std::size_t piece = slots.written();
    const std::optional<bool> claimed = slots.ClaimNextOrHelp(hold, place_nothing, make_ahead);
    if (!claimed) continue;
    const bool ready = *claimed;
    EncodedPiece& slot = slots[piece];
    hold.unlock();
    const bool starts_inside_a_byte = offsets[piece] % 8 != 0;
    const bool ends_inside_a_byte = offsets[piece + 1] % 8 != 0;
    // A slot that is not ready may still be a worker's: it is not touched.
    std::uint8_t* bytes = ready ? slot.bytes.get() : nullptr;
    std::size_t size = ready ? slot.size : 0;
    std::uint8_t first = ready ? slot.first : 0;
    std::uint8_t last = ready ? slot.last : 0;
    if (!ready) {
      own();
      bytes = own_bytes.get();
      size = own_encoder->Encode(piece, bytes);
      first = bytes[0];
      last = bytes[size - 1];
      if (placement) PlaceOwnBytes(*placement, offsets, piece, bytes, size);
    }
    if (starts_inside_a_byte) first |= partial;
    if (placement) {
      // A piece within one byte that the next piece shares leaves it all to
      // the next.
      if (size == 1 && ends_inside_a_byte) {
        partial = first;
      } else {
        if (starts_inside_a_byte) placement->PlaceAt(offsets[piece] / 8, {&first, 1});
        if (ends_inside_a_byte) partial = last;
      }
    } else {
      bytes[0] = first;
      const std::size_t whole = size - (ends_inside_a_byte ? 1 : 0);
      if (ends_inside_a_byte) partial = bytes[whole];
      sink.Write({bytes, whole});
    }
    done += pieces.Size(piece);
    ReportProgress(progress, done, pieces.length());
    hold.lock();
    slots.Written(hold, ready, false);
  }
  hold.unlock();
  // Every placement has returned once the workers have left.
  job.Finish();
  std::uint64_t data_bytes = offsets[piece_count] / 8;
  if (placement) placement->Extend(data_bytes);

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
