#include "parallel_encode.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "block_size.h"
#include "ordered_slots.h"
#include "parallel_count.h"
#include "parallel_passes.h"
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

// The bit offset of every piece, a prefix sum of count × code length, and
// the data part's bit total at the end; and the bytes a buffer needs for
// the longest piece, from any bit phase, with its slack. Every buffer gets
// room for the longest piece at once: one that grew for each longer piece
// would touch fresh pages again and again.
struct PieceLayout {
  std::vector<std::uint64_t> offsets;
  std::size_t buffer_bytes = 0;
};

PieceLayout LayOutPieces(const CoderTables& tables, std::size_t piece_count) {
  const std::span<const PieceCounts> counts = ParallelPasses::PieceCountsOf(tables);
  PieceLayout layout;
  layout.offsets.resize(piece_count + 1);
  std::uint64_t most_bits = 0;
  for (std::size_t k = 0; k < piece_count; ++k) {
    std::uint64_t bits = 0;
    for (int v = 0; v < kByteValues; ++v)
      bits += std::uint64_t{counts[k][v]} * tables.CodeTable()[v].length;
    layout.offsets[k + 1] = layout.offsets[k] + bits;
    most_bits = std::max(most_bits, bits);
  }
  layout.buffer_bytes = static_cast<std::size_t>((7 + most_bits + 7) / 8) + kSlack;
  return layout;
}

// One encoding pass on the calling thread and a team of workers. The
// workers encode pieces ahead into a ring of slots; the calling thread
// writes them in order, merging the byte where two pieces meet, and does a
// worker's work while its next piece is not ready.
class ParallelEncoding {
 public:
  ParallelEncoding(const CoderTables& tables, const BlockEncoder& encoder, ByteSource& source,
                   ByteSink& sink, WorkerTeam& team, const Progress& progress,
                   const std::function<void(std::size_t piece)>& handed_over)
      : encoder_(encoder),
        source_(source),
        sink_(sink),
        team_(team),
        progress_(progress),
        handed_over_(handed_over),
        pieces_(tables.SourceBytes()),
        layout_(LayOutPieces(tables, pieces_.count())),
        // With placements, the workers put their pieces' bytes in the sink
        // themselves, and the writer only merges the bytes two pieces share.
        placement_(sink.placement()),
        slots_(team, pieces_.count(), PiecesInFlight()) {}

  // Writes the whole data part and returns its length in bytes.
  std::uint64_t Run() {
    source_.Seek(0);
    WorkerTeam::Job job = team_.Run([this](unsigned) { Serve(); });
    WriteInOrder();
    // Every placement has returned once the workers have left.
    job.Finish();
    return FinishDataPart();
  }

 private:
  // Pieces encoded ahead of the one being written. Without placements, one
  // per worker and two waiting, which keeps every worker busy while the
  // calling thread writes and memory at about 2 MiB per worker. With them a
  // slot holds two bytes, and three per worker keep a worker from waiting
  // while a slow piece holds up the ones after it (1.1-1.3 times the speed
  // of one per worker on 8 and 15 threads).
  std::size_t PiecesInFlight() const {
    const std::size_t workers = std::min<std::size_t>(team_.size(), pieces_.count());
    return placement_ ? 3 * workers + 2 : workers + 2;
  }

  // A worker's part: encoding pieces ahead, each into its slot's buffer or,
  // with placements, into one of the worker's own.
  void Serve() {
    PieceEncoder piece_encoder(encoder_, source_, pieces_, layout_.offsets);
    std::unique_ptr<std::uint8_t[]> own_bytes;
    while (const auto task = slots_.Take()) {
      std::unique_ptr<std::uint8_t[]>& buffer = placement_ ? own_bytes : slots_[task->item].bytes;
      MakePiece(piece_encoder, task->item, Allocated(buffer));
    }
  }

  // The bytes of `buffer`, made when first needed.
  std::uint8_t* Allocated(std::unique_ptr<std::uint8_t[]>& buffer) const {
    if (!buffer) buffer = std::make_unique_for_overwrite<std::uint8_t[]>(layout_.buffer_bytes);
    return buffer.get();
  }

  // Encodes `piece` into `bytes`, keeps its ends in its slot and places it.
  void MakePiece(PieceEncoder& piece_encoder, std::size_t piece, std::uint8_t* bytes) {
    const std::size_t size = piece_encoder.Encode(piece, bytes);
    EncodedPiece& slot = slots_[piece];
    slot.size = size;
    slot.first = bytes[0];
    slot.last = bytes[size - 1];
    // A piece the writer took over is the writer's to place. Once Finish()
    // has handed the slot to the writer, it may free and go to a later
    // piece at any moment: nothing here reads it again.
    if (slots_.Finish(piece) && placement_) {
      if (handed_over_) handed_over_(piece);
      PlaceOwnBytes(*placement_, layout_.offsets, piece, bytes, size);
    }
  }

  // The writer's encoder, made when it first encodes a piece itself.
  PieceEncoder& OwnEncoder() {
    if (!own_encoder_) own_encoder_.emplace(encoder_, source_, pieces_, layout_.offsets);
    return *own_encoder_;
  }

  // The writer never waits for a worker (a busy machine may not run it for
  // a while): while its next piece is not ready, it takes a piece no worker
  // has taken, as a worker does; when every piece within the ring is taken,
  // it encodes the next one itself, into a buffer of its own, which keeps
  // the pass at the speed of one thread.
  void WriteInOrder() {
    // Encoding hands no piece back to be placed.
    const auto place_nothing = [](std::size_t) {};
    const auto make_ahead = [this](std::size_t free) {
      MakePiece(OwnEncoder(), free, Allocated(placement_ ? own_bytes_ : slots_[free].bytes));
    };
    std::unique_lock<std::mutex> hold(team_.lock());
    while (slots_.written() < pieces_.count() && !team_.failed()) {
      const std::size_t piece = slots_.written();
      const std::optional<bool> claimed = slots_.ClaimNextOrHelp(hold, place_nothing, make_ahead);
      if (!claimed) continue;
      const bool ready = *claimed;
      EncodedPiece& slot = slots_[piece];
      hold.unlock();
      // A slot that is not ready may still be a worker's: it is not touched.
      if (ready) {
        WritePiece(piece, slot.bytes.get(), slot.size, slot.first, slot.last);
      } else {
        const std::size_t size = EncodeOwn(piece);
        std::uint8_t* const bytes = own_bytes_.get();
        WritePiece(piece, bytes, size, bytes[0], bytes[size - 1]);
      }
      hold.lock();
      slots_.Written(hold, ready, false);
    }
  }

  // Encodes the next piece on the writer into its own buffer and returns
  // its size, placing the bytes it shares with no neighbour, as a worker
  // does.
  std::size_t EncodeOwn(std::size_t piece) {
    std::uint8_t* const bytes = Allocated(own_bytes_);
    const std::size_t size = OwnEncoder().Encode(piece, bytes);
    if (placement_) PlaceOwnBytes(*placement_, layout_.offsets, piece, bytes, size);
    return size;
  }

  // Puts the next piece, `size` bytes in `bytes` whose ends are `first` and
  // `last`, after the pieces before: its first byte merged with the partial
  // byte where they ended, and, without placements, all but a last byte
  // that the piece after shares, which it keeps in `partial_` for that one.
  void WritePiece(std::size_t piece, std::uint8_t* bytes, std::size_t size, std::uint8_t first,
                  std::uint8_t last) {
    const bool starts_inside_a_byte = layout_.offsets[piece] % 8 != 0;
    const bool ends_inside_a_byte = layout_.offsets[piece + 1] % 8 != 0;
    if (starts_inside_a_byte) first |= partial_;
    if (placement_) {
      // A piece within one byte that the next piece shares leaves it all to
      // the next.
      if (size == 1 && ends_inside_a_byte) {
        partial_ = first;
      } else {
        if (starts_inside_a_byte) placement_->PlaceAt(layout_.offsets[piece] / 8, {&first, 1});
        if (ends_inside_a_byte) partial_ = last;
      }
    } else {
      bytes[0] = first;
      const std::size_t whole = size - (ends_inside_a_byte ? 1 : 0);
      if (ends_inside_a_byte) partial_ = bytes[whole];
      sink_.Write({bytes, whole});
    }
    done_ += pieces_.Size(piece);
    ReportProgress(progress_, done_, pieces_.length());
  }

  // Once every piece is written: the output extended over the placed bytes,
  // the source checked, and the last partial byte written. Returns the data
  // part's length.
  std::uint64_t FinishDataPart() {
    const std::uint64_t bit_total = layout_.offsets.back();
    std::uint64_t data_bytes = bit_total / 8;
    if (placement_) placement_->Extend(data_bytes);
    // The source must still end where it ended when it was counted: the
    // pieces may all have been read before it was cut short or grew.
    CheckSourceEndsAt(source_, pieces_.length());
    const unsigned tail = bit_total % 8;
    if (tail != 0) {
      const std::uint8_t last = static_cast<std::uint8_t>(partial_ >> (8 - tail));
      sink_.Write({&last, 1});
      ++data_bytes;
    }
    return data_bytes;
  }

  const BlockEncoder& encoder_;
  ByteSource& source_;
  ByteSink& sink_;
  WorkerTeam& team_;
  const Progress& progress_;
  const std::function<void(std::size_t piece)>& handed_over_;
  const SourcePieces pieces_;
  const PieceLayout layout_;
  Placement* const placement_;
  OrderedSlots<EncodedPiece> slots_;
  std::optional<PieceEncoder> own_encoder_;
  std::unique_ptr<std::uint8_t[]> own_bytes_;
  // The partial byte where the last written piece ended, its bits at the top.
  std::uint8_t partial_ = 0;
  // The source bytes written so far.
  std::uint64_t done_ = 0;
};

}  // namespace

std::optional<std::uint64_t> EncodePiecesInParallel(
    const CoderTables& tables, const BlockEncoder& encoder, ByteSource& source, ByteSink& sink,
    WorkerTeam& team, const Progress& progress,
    const std::function<void(std::size_t piece)>& handed_over) {
  if (team.size() == 0) return std::nullopt;
  return ParallelEncoding(tables, encoder, source, sink, team, progress, handed_over).Run();
}

}  // namespace vorsel::codec
