#include "parallel_decode.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bit_packer.h"
#include "codec/codec_error.h"
#include "ordered_slots.h"
#include "restore_units.h"
#include "span_decoder.h"
#include "speed_choices.h"
#include "tree_step.h"
#include "worker_team.h"

namespace vorsel::codec {
namespace {

// A chunk is cut to make about 512 KiB of output, from 32 KiB to 512 KiB of
// data part: a chunk's input and output then stay near the 512 KiB
// second-level cache of a core while its worker decodes, marks and places
// it, and the walk between two chunks still costs little beside it. On 15
// threads this restored the bench's text 1.05, exe 1.11, image 1.10 and
// the 7.5 MB library 1.12 times as fast as chunks of 1 MiB; chunks of
// 256 KiB were slower on text and skewed data (0.94, 0.87): the writer
// stitches, and the workers mark, each chunk on its own.
constexpr std::uint64_t kChunkOutputBytes = std::uint64_t{512} << 10;
constexpr std::uint64_t kSmallestChunkBytes = std::uint64_t{32} << 10;
constexpr std::uint64_t kLargestChunkBytes = std::uint64_t{512} << 10;
// Chunks begin at whole units, so a failure in one keeps its units before.
static_assert(kSmallestChunkBytes % kRestoreUnitBytes == 0 &&
              kLargestChunkBytes % kRestoreUnitBytes == 0 &&
              kChunkOutputBytes / 8 % kRestoreUnitBytes == 0);
// Bits at the start of a chunk in which the walk before it may fall into
// step. Text does within 1,000 bits, and the bench's executable-like data
// within this window too. A longer one costs twice: every worker marks the
// code starts of its whole window (1 Mbit made a bitmap of 128 KiB per
// chunk, and 15 threads restored text at 8 GB/s against 10 with 64 Kbit),
// and a chunk that stays out of step (a run of one short code) is walked
// one code at a time through all of it on the calling thread before it is
// decoded with the table (1 Mbit made the crafted archives of ones 1.07 to
// 1.17 times slower by default than on one thread, 64 Kbit 1.02 to 1.05).
constexpr std::uint64_t kWindowBits = std::uint64_t{1} << 16;
// Room past the last symbol: a lookup stores four symbol bytes.
constexpr std::size_t kOutputSlack = 16;
// Zero bytes past the data read: a load takes eight bytes at a time.
constexpr std::size_t kInputSlack = 8;
// Chunks in a row that the true walk does not meet before the rest of the
// data part goes on one walk: walks that start out of step within a run of
// one short code (a 1-bit code, or a code of ones in a run of ones) stay
// out of step for the whole run, and every such chunk would cost the
// writer its window as well as its decoding.
constexpr int kUnmetBeforeOneWalk = 2;

// A buffer that only grows, left uninitialised.
class ByteBuffer {
 public:
  std::uint8_t* data() { return bytes_.get(); }
  const std::uint8_t* data() const { return bytes_.get(); }
  // Makes room for `size` bytes, keeping the first `keep`.
  void Reserve(std::size_t size, std::size_t keep = 0) {
    if (size <= capacity_) return;
    std::unique_ptr<std::uint8_t[]> grown(new std::uint8_t[size]);
    if (keep != 0) std::memcpy(grown.get(), bytes_.get(), keep);
    bytes_ = std::move(grown);
    capacity_ = size;
  }

 private:
  std::unique_ptr<std::uint8_t[]> bytes_;
  std::size_t capacity_ = 0;
};

// What every walk of one run shares: the tree and its lookup tables.
struct Decoding {
  Decoding(const DecoderTree& tree, const TreeShape& shape, int lookup_bits)
      : tree(tree), shortest_code(shape.shortest_code), span(tree, shape, lookup_bits) {}

  const DecoderTree& tree;
  int shortest_code;
  // The workers' decoder, which interleaves walks within each chunk; its
  // first codes let the walk that looks for a chunk's marks, which goes one
  // code at a time, find each code in one load.
  SpanDecoder span;
};

// The true walk where it looks for a chunk's marks: one code at a time over
// bits held in memory, from `base_bit` of the data part on, into an output
// buffer that the caller has made large enough (a walk of n bits makes at
// most n / shortest_code symbols).
class Walker {
 public:
  Walker(const Decoding& decoding, const std::uint8_t* bytes, std::uint64_t base_bit,
         std::uint8_t* out, WalkState state)
      : decoding_(decoding),
        bytes_(bytes),
        base_bit_(base_bit),
        out_(out),
        at_(state.position - base_bit),
        node_(state.node) {}

  // Walks one code, or up to `limit` when it ends first: in one lookup
  // when the walk stands at the root and the code is short enough.
  void WalkOneCode(std::uint64_t limit) {
    const std::uint64_t end = limit - base_bit_;
    const SpanDecoder& span = decoding_.span;
    if (node_ == decoding_.tree.RootNode && at_ + span.lookup_bits() <= end) {
      const std::uint64_t window = LoadBigEndian64(bytes_ + (at_ >> 3)) << (at_ & 7);
      if (const std::uint16_t code = span.FirstCode(window)) {
        out_[used_++] = static_cast<std::uint8_t>(code);
        at_ += code >> 8;
        return;
      }
    }
    do {
      StepOneBit();
    } while (node_ != decoding_.tree.RootNode && at_ < end);
  }

  bool AtRoot() const { return node_ == decoding_.tree.RootNode; }
  std::uint64_t position() const { return at_ + base_bit_; }
  WalkState state() const { return {position(), node_}; }
  std::size_t used() const { return used_; }

 private:
  void StepOneBit() {
    // The tree is whole, so every step reaches a node.
    const Step step = TakeStep(decoding_.tree, node_, BitAt(bytes_, at_));
    ++at_;
    node_ = step.node;
    if (step.leaf) {
      out_[used_++] = static_cast<std::uint8_t>(decoding_.tree.Symbol[node_]);
      node_ = decoding_.tree.RootNode;
    }
  }

  const Decoding& decoding_;
  const std::uint8_t* bytes_;
  std::uint64_t base_bit_;
  std::uint8_t* out_;
  std::uint64_t at_;
  int node_;
  std::size_t used_ = 0;
};

// The chunks of a data part and the reading of their bits.
class DataPart {
 public:
  DataPart(ByteSource& source, const DecoderTree& tree, const TreeShape& shape,
           std::uint64_t data_start, std::uint64_t data_bytes)
      : source_(source),
        data_start_(data_start),
        data_bytes_(data_bytes),
        tail_(tree.TailBitCount % 8 == 0 ? 8 : tree.TailBitCount),
        bits_((data_bytes - 1) * 8 + tail_) {
    const std::uint64_t chunk_bytes = std::clamp(kChunkOutputBytes * shape.shortest_code / 8,
                                                 kSmallestChunkBytes, kLargestChunkBytes);
    chunk_bits_ = chunk_bytes * 8;
  }

  std::size_t count() const {
    return static_cast<std::size_t>((bits_ + chunk_bits_ - 1) / chunk_bits_);
  }
  std::uint64_t Begin(std::size_t chunk) const { return chunk * chunk_bits_; }
  std::uint64_t End(std::size_t chunk) const { return std::min(Begin(chunk) + chunk_bits_, bits_); }
  std::uint64_t Window(std::size_t chunk) const {
    return std::min(kWindowBits, End(chunk) - Begin(chunk));
  }
  // The archive bytes up to the end of `chunk`, for progress.
  std::uint64_t ArchiveBytesThrough(std::size_t chunk) const {
    return data_start_ + std::min(data_bytes_, (End(chunk) + 7) / 8);
  }
  std::uint64_t archive_length() const { return data_start_ + data_bytes_; }
  // The data part's bit at which its whole units before `archive_offset`
  // end: the end of a last unit that is whole.
  std::uint64_t WholeUnitsEndBit(std::uint64_t archive_offset) const {
    return std::min(WholeUnitsBefore(archive_offset - std::min(archive_offset, data_start_)) * 8,
                    bits_);
  }

  // Reads the bytes that hold bits [from, to) into `buffer`, with the last
  // byte's meaningful bits moved to its top and zero bytes after, and
  // returns the data part's bit at which the buffer starts. When the
  // archive ends before them, `ended_at` is the archive offset where the
  // read stopped, else 0; the bytes read are followed by zero bytes then
  // too.
  std::uint64_t Read(std::uint64_t from, std::uint64_t to, ByteBuffer& buffer,
                     std::uint64_t& ended_at) const {
    const std::uint64_t first = from / 8;
    const std::uint64_t last = std::min((to + 7) / 8, data_bytes_);
    const std::size_t size = static_cast<std::size_t>(last - first);
    buffer.Reserve(size + kInputSlack);
    const std::size_t count = source_.ReadAt(data_start_ + first, {buffer.data(), size});
    ended_at = count == size ? 0 : data_start_ + first + count;
    if (ended_at == 0 && last == data_bytes_)
      buffer.data()[size - 1] = static_cast<std::uint8_t>(buffer.data()[size - 1] << (8 - tail_));
    std::memset(buffer.data() + count, 0, kInputSlack);
    return first * 8;
  }

  // The archive must not have grown since the run started (a source file
  // refuses a read past that length once it has). This asks by a read, as
  // the workers may still be reading: one that was cut short after its
  // chunks were read restores, as on one thread.
  void CheckLength() const {
    std::uint8_t beyond;
    if (source_.ReadAt(archive_length(), {&beyond, 1}) != 0)
      throw CodecError(Reason::kGrewWhileRead, source_.name(),
                       static_cast<std::int64_t>(archive_length()));
  }

  // The error of a read that stopped at `ended_at`. The chunks are read out
  // of order, so the archive may have been cut short before an earlier
  // offset: its length now says where, as a read in order would have found.
  // Asked once no worker reads the archive any more.
  CodecError EndedEarly(std::uint64_t ended_at) const {
    const std::uint64_t at = std::min(ended_at, source_.Length());
    return CodecError(Reason::kEndedEarly, source_.name(), static_cast<std::int64_t>(at),
                      static_cast<std::int64_t>(archive_length()));
  }

 private:
  ByteSource& source_;
  std::uint64_t data_start_;
  std::uint64_t data_bytes_;
  int tail_;
  std::uint64_t bits_;
  std::uint64_t chunk_bits_;
};

// One chunk decoded by a worker, as if a code began at its first bit.
struct DecodedChunk {
  ByteBuffer input;
  std::uint64_t input_base = 0;
  // Nonzero when the archive ended within the chunk: the offset where its
  // read stopped. Nothing is decoded then; the writer reports it in order.
  std::uint64_t ended_at = 0;
  ByteBuffer output;
  std::size_t used = 0;
  Marks marks;
  WalkState end{};
  // Set by the writer when the chunk's kept output goes back to a worker to
  // be placed: the output from `kept_from` on, at `place_at`.
  std::size_t kept_from = 0;
  std::uint64_t place_at = 0;
};

void DecodeChunk(const Decoding& decoding, const DataPart& part, std::size_t chunk,
                 DecodedChunk& decoded) {
  const std::uint64_t from = part.Begin(chunk);
  const std::uint64_t to = part.End(chunk);
  decoded.input_base = part.Read(from, to, decoded.input, decoded.ended_at);
  if (decoded.ended_at != 0) return;
  decoded.output.Reserve(decoding.span.OutputCapacity(to - from));
  decoded.marks.Reset(from, part.Window(chunk));
  decoded.end = {from, decoding.tree.RootNode};
  decoded.used =
      decoding.span.DecodeContiguous(decoded.input.data(), decoded.input_base, decoded.end, to,
                                     decoded.output.data(), &decoded.marks);
}

// The restored bytes in order, as the writer puts them: appended to the
// sink, or, when it takes placements, placed at their offset from the
// pass's start, which lets workers place chunks' kept output meanwhile.
// Only the writer uses it.
class RestoredOutput {
 public:
  explicit RestoredOutput(ByteSink& sink) : sink_(sink), placement_(sink.placement()) {}

  Placement* placement() const { return placement_; }
  // The bytes restored so far, put or kept for a worker.
  std::uint64_t count() const { return count_; }

  void Put(std::span<const std::uint8_t> bytes) {
    if (placement_) {
      placement_->PlaceAt(count_, bytes);
    } else {
      sink_.Write(bytes);
    }
    count_ += bytes.size();
  }
  // Keeps the next `size` bytes for a worker to place; returns their offset.
  std::uint64_t Keep(std::size_t size) {
    const std::uint64_t at = count_;
    count_ += size;
    return at;
  }
  // Makes every byte restored part of the sink's output, once all of them
  // are placed.
  void ExtendOverAll() {
    if (placement_) placement_->Extend(count_ - extended_);
    extended_ = count_;
  }

 private:
  ByteSink& sink_;
  Placement* placement_;
  std::uint64_t count_ = 0;
  std::uint64_t extended_ = 0;
};

// The true walk on the calling thread through chunks read in order: the
// first chunk, which needs no speculation, a chunk that no worker has
// decoded yet, and the rest of a data part whose walks do not fall into
// step. It decodes as one thread does, with the interleaved walks.
class TrueWalk {
 public:
  // `end_workers` is called before the archive's length is asked for an
  // error, which a source may not answer while workers read it.
  TrueWalk(const Decoding& decoding, const DataPart& part, RestoredOutput& output,
           const Progress& progress, std::function<void()> end_workers)
      : decoding_(decoding),
        part_(part),
        output_(output),
        progress_(progress),
        end_workers_(std::move(end_workers)) {}

  // Decodes chunks [first, end) on from `state`, which stands at the start
  // of chunk `first`, and leaves it at their end.
  void Decode(std::size_t first, std::size_t end, WalkState& state) {
    for (std::size_t chunk = first; chunk < end; ++chunk) {
      const std::uint64_t from = part_.Begin(chunk);
      const std::uint64_t to = part_.End(chunk);
      std::uint64_t ended_at;
      const std::uint64_t input_base = part_.Read(from, to, input_, ended_at);
      if (ended_at != 0) EndEarly(ended_at, input_.data(), input_base, state);
      if (chunk + 1 == part_.count()) CheckLength(input_.data(), input_base, state);
      decoded_.Reserve(decoding_.span.OutputCapacity(to - from));
      const std::size_t used =
          decoding_.span.DecodeContiguous(input_.data(), input_base, state, to, decoded_.data());
      output_.Put({decoded_.data(), used});
      ReportProgress(progress_, part_.ArchiveBytesThrough(chunk), part_.archive_length());
    }
  }

  // The failures found while a chunk is restored: `state` stands at the
  // chunk's start, and `input` holds its bytes as far as they were read.
  // Each restores the whole units before its offset first, as one thread.
  [[noreturn]] void EndEarly(std::uint64_t ended_at, const std::uint8_t* input,
                             std::uint64_t input_base, WalkState& state) {
    end_workers_();
    const CodecError error = part_.EndedEarly(ended_at);
    DecodeUnitsBefore(static_cast<std::uint64_t>(error.first()), input, input_base, state);
    throw error;
  }
  void CheckLength(const std::uint8_t* input, std::uint64_t input_base, WalkState& state) {
    try {
      part_.CheckLength();
    } catch (const CodecError& error) {
      if (error.reason() == Reason::kGrewWhileRead)
        DecodeUnitsBefore(part_.archive_length(), input, input_base, state);
      throw;
    }
  }

 private:
  void DecodeUnitsBefore(std::uint64_t archive_offset, const std::uint8_t* input,
                         std::uint64_t input_base, WalkState& state) {
    const std::uint64_t to = part_.WholeUnitsEndBit(archive_offset);
    if (to <= state.position) return;
    decoded_.Reserve(decoding_.span.OutputCapacity(to - state.position));
    const std::size_t used =
        decoding_.span.DecodeContiguous(input, input_base, state, to, decoded_.data());
    output_.Put({decoded_.data(), used});
  }

  const Decoding& decoding_;
  const DataPart& part_;
  RestoredOutput& output_;
  const Progress& progress_;
  std::function<void()> end_workers_;
  ByteBuffer input_;
  ByteBuffer decoded_;
};

// One restore on the calling thread and a team of workers. The workers
// decode chunks ahead into a ring of slots and place the output the
// calling thread hands back; the calling thread stitches the chunks in
// order onto the true walk and does a worker's work while its next chunk
// is not ready.
class ParallelRestore {
 public:
  ParallelRestore(const DecoderTree& tree, const TreeShape& shape, ByteSource& source,
                  std::uint64_t data_start, std::uint64_t data_bytes, ByteSink& sink,
                  unsigned threads, const Progress& progress, const ThreadStarter& start)
      : decoding_(tree, shape, ChooseLookupBits(shape, data_bytes)),
        part_(source, tree, shape, data_start, data_bytes),
        chunks_(part_.count()),
        // The calling thread is one of the threads asked for: it decodes
        // the first chunk and any no worker has finished, and stitches them
        // all.
        workers_(static_cast<unsigned>(std::min<std::size_t>(threads - 1, chunks_))),
        team_(workers_, start),
        output_(sink),
        // The calling thread decodes chunk 0 itself while the workers wake,
        // so they start at chunk 1.
        slots_(team_, chunks_, ChunksInFlight(), 1),
        progress_(progress),
        // An error that asks the archive's length waits until the workers
        // have stopped reading it.
        true_walk_(decoding_, part_, output_, progress, [this] { EndWorkers(); }),
        truth_{0, tree.RootNode} {}

  // False when no worker could be started.
  bool HasWorkers() const { return team_.size() != 0; }

  // Restores the whole data part and returns its length.
  std::uint64_t Run() {
    WorkerTeam::Job job = team_.Run([this](unsigned) { Serve(); });
    job_ = &job;
    try {
      StitchInOrder();
      // The workers' chunks are no use to a walk that stays out of step:
      // they stop at once, and the cores they leave give this one its full
      // speed. A worker's failure is thrown once the placements are done.
      team_.Stop();
      if (!team_.failed()) true_walk_.Decode(slots_.written(), chunks_, truth_);
      EndWorkers();
    } catch (...) {
      EndWorkers();
      throw;
    }
    return output_.count();
  }

 private:
  // Chunks decoded ahead of the one being written: two per worker and two
  // waiting, about 2 MiB per worker. With placements, a chunk whose offset
  // the stitch has fixed goes back to the workers, which place its kept
  // output while the writer stitches on, and holds its slot until then: one
  // slot per worker then left the workers waiting for a slot a third of
  // their time on 15 threads, and two per worker are 1.1-1.4 times as fast
  // on 8 and 15 threads. Into a sink that only appends, the writer copies
  // every chunk and workers run ahead of it by bursts: with chunks of
  // 512 KiB one slot per worker restored images 0.88 and exe-like data 0.92
  // times as fast as 1 MiB chunks did, two per worker 1.30 and 1.25 times.
  std::size_t ChunksInFlight() const { return 2 * std::size_t{workers_} + 2; }

  // A worker's part: placing kept output first, else decoding ahead.
  void Serve() {
    while (const auto task = slots_.Take()) {
      if (task->place) {
        Place(task->item);
      } else {
        DecodeInSlot(task->item);
      }
    }
  }

  void DecodeInSlot(std::size_t chunk) {
    DecodeChunk(decoding_, part_, chunk, slots_[chunk]);
    slots_.Finish(chunk);
  }

  // A placement that failed leaves a hole: nothing after it is extended.
  void Place(std::size_t chunk) {
    const DecodedChunk& decoded = slots_[chunk];
    try {
      output_.placement()->PlaceAt(decoded.place_at, {decoded.output.data() + decoded.kept_from,
                                                      decoded.used - decoded.kept_from});
    } catch (...) {
      placing_failed_ = true;
      throw;
    }
    slots_.Finish(chunk);
  }

  // Ends the workers with all the output restored so far in the sink: the
  // writer places what no worker has taken, waits for the placements
  // running, and extends the output over it. Every failure passes here
  // before it leaves, so the sink holds what one thread leaves.
  void EndWorkers() {
    team_.Stop();
    for (;;) {
      std::optional<std::size_t> waiting;
      {
        const std::lock_guard<std::mutex> hold(team_.lock());
        waiting = slots_.ClaimPlacement();
      }
      if (!waiting) break;
      Place(*waiting);
    }
    job_->Finish();
    if (!placing_failed_) output_.ExtendOverAll();
  }

  // The writer's loop: the first chunk on the true walk, then each chunk in
  // order until all are written, a worker fails, or the walks have stayed
  // out of step too often in a row for speculation to pay.
  void StitchInOrder() {
    true_walk_.Decode(0, 1, truth_);
    const auto place = [this](std::size_t chunk) { Place(chunk); };
    const auto decode = [this](std::size_t chunk) { DecodeInSlot(chunk); };
    std::unique_lock<std::mutex> hold(team_.lock());
    while (slots_.written() < chunks_ && !team_.failed() && unmet_in_a_row_ < kUnmetBeforeOneWalk) {
      const std::size_t chunk = slots_.written();
      const std::optional<bool> claimed = slots_.ClaimNextOrHelp(hold, place, decode);
      if (!claimed) continue;
      if (!*claimed) {
        // The writer decodes a chunk that no worker has ready itself, which
        // keeps it at the speed of one thread.
        hold.unlock();
        true_walk_.Decode(chunk, chunk + 1, truth_);
        hold.lock();
        slots_.Written(hold, false, false);
        continue;
      }
      DecodedChunk& decoded = slots_[chunk];
      hold.unlock();
      const bool to_place = Stitch(chunk, decoded);
      ReportProgress(progress_, part_.ArchiveBytesThrough(chunk), part_.archive_length());
      hold.lock();
      slots_.Written(hold, true, to_place);
    }
  }

  // Puts a worker's chunk after the true walk's output; true when its kept
  // output goes back to a worker to be placed.
  bool Stitch(std::size_t chunk, DecodedChunk& decoded) {
    if (decoded.ended_at != 0)
      true_walk_.EndEarly(decoded.ended_at, decoded.input.data(), decoded.input_base, truth_);
    // The archive's length is checked before the last output, as a read in
    // order finds a grown archive at its last read.
    if (chunk + 1 == chunks_)
      true_walk_.CheckLength(decoded.input.data(), decoded.input_base, truth_);
    const std::uint64_t from = part_.Begin(chunk);
    const std::uint64_t to = part_.End(chunk);
    bridge_.Reserve(static_cast<std::size_t>((to - from) / decoding_.shortest_code) + kOutputSlack +
                    decoding_.span.OutputCapacity(to - from));
    Walker walker(decoding_, decoded.input.data(), decoded.input_base, bridge_.data(), truth_);
    if (WalkIntoStep(walker, decoded, to)) return KeepInStep(chunk, decoded, walker);
    DecodeOutOfStep(decoded, walker, to);
    return false;
  }

  // Walks on from the true end of the chunk before, one code at a time,
  // until the walk stands on a code start the chunk's own walk marked: true
  // then, false when the window ends first.
  static bool WalkIntoStep(Walker& walker, const DecodedChunk& decoded, std::uint64_t to) {
    while (walker.position() < decoded.marks.end()) {
      if (walker.AtRoot() && decoded.marks.Has(walker.position())) return true;
      walker.WalkOneCode(to);
    }
    return false;
  }

  // In step: the walk's output, then the chunk's own from where they met;
  // true when that goes back to a worker to be placed.
  bool KeepInStep(std::size_t chunk, DecodedChunk& decoded, const Walker& walker) {
    output_.Put({bridge_.data(), walker.used()});
    const std::size_t dropped =
        decoding_.span.CountCodes(decoded.input.data(), part_.Begin(chunk) - decoded.input_base,
                                  walker.position() - decoded.input_base);
    truth_ = decoded.end;
    unmet_in_a_row_ = 0;
    if (!output_.placement()) {
      output_.Put({decoded.output.data() + dropped, decoded.used - dropped});
      return false;
    }
    decoded.kept_from = dropped;
    decoded.place_at = output_.Keep(decoded.used - dropped);
    return true;
  }

  // Never in step within the window: the true walk decodes the rest of the
  // chunk, with the table. A window as long as the chunk leaves nothing to
  // decode, and perhaps a code begun at its end, which the node carries on.
  void DecodeOutOfStep(const DecodedChunk& decoded, const Walker& walker, std::uint64_t to) {
    truth_ = walker.state();
    const std::size_t rest =
        truth_.position == to
            ? 0
            : decoding_.span.DecodeContiguous(decoded.input.data(), decoded.input_base, truth_, to,
                                              bridge_.data() + walker.used());
    output_.Put({bridge_.data(), walker.used() + rest});
    ++unmet_in_a_row_;
  }

  const Decoding decoding_;
  const DataPart part_;
  const std::size_t chunks_;
  const unsigned workers_;
  WorkerTeam team_;
  RestoredOutput output_;
  OrderedSlots<DecodedChunk> slots_;
  const Progress& progress_;
  TrueWalk true_walk_;
  // Where the true walk stands: at the end of the chunks written so far.
  WalkState truth_;
  // The true walk's output within a chunk, before it falls into step.
  ByteBuffer bridge_;
  int unmet_in_a_row_ = 0;
  std::atomic<bool> placing_failed_ = false;
  // The running job, while Run() runs.
  WorkerTeam::Job* job_ = nullptr;
};

}  // namespace

std::optional<std::uint64_t> DecodeInParallel(const DecoderTree& tree, const TreeShape& shape,
                                              ByteSource& source, std::uint64_t data_start,
                                              std::uint64_t data_bytes, ByteSink& sink,
                                              unsigned threads, const Progress& progress,
                                              const ThreadStarter& start) {
  // Codes of one length are a map of groups, which one thread runs at the
  // speed of memory: more threads would only add the writer's copy.
  if (shape.shortest_code == shape.longest_code) return std::nullopt;
  ParallelRestore restore(tree, shape, source, data_start, data_bytes, sink, threads, progress,
                          start);
  if (!restore.HasWorkers()) return std::nullopt;
  return restore.Run();
}

}  // namespace vorsel::codec
