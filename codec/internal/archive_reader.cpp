#include "codec/archive_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "bit_packer.h"
#include "block_size.h"
#include "codec/archive_format.h"
#include "codec/codec_error.h"
#include "lookup_table.h"
#include "parallel_decode.h"
#include "restore_units.h"
#include "span_decoder.h"
#include "speed_choices.h"
#include "tree_shape.h"
#include "tree_step.h"

namespace vorsel::codec {
namespace {

static_assert(std::endian::native == std::endian::little,
              "the decoder stores a table entry's symbols as one little-endian word");
// The walk between two reads ends within the last unit read, so a failure
// found at the next read has written nothing past its own whole units.
static_assert(kRestoreBlockSize % kRestoreUnitBytes == 0 && kBlockSize % kRestoreUnitBytes == 0);

CodecError BadArchive(const ByteSource& source, Reason reason, std::int64_t first = 0,
                      std::int64_t second = 0) {
  return CodecError(reason, source.name(), first, second);
}

int BigEndian16(const std::uint8_t* bytes) { return bytes[0] << 8 | bytes[1]; }

// Decodes a stream of bits held in a buffer, most significant bit of each
// byte first. The walk's node carries from one buffer to the next, as a
// code may straddle them. A whole tree is walked by the span decoder's
// interleaved walks; any other one bit by bit where the table cannot help,
// which finds every step into a missing child, and its output goes to the
// sink at the end of each unit (restore_units.h) only, so that a missing
// child leaves the units before its own restored.
class BitWalker {
 public:
  // Reads come in blocks of `block` bytes; a whole tree's walk decodes spans
  // that make at most that many.
  BitWalker(const DecoderTree& tree, const TreeShape& shape, ByteSink& sink,
            const ByteSource& source, std::size_t block, std::uint64_t data_bytes)
      : lookup_bits_(ChooseLookupBits(shape, data_bytes)),
        tree_(tree),
        sink_(sink),
        source_(source),
        // A whole tree goes to the span decoder, which has a table of its own.
        table_(shape.whole ? std::vector<std::uint32_t>() : BuildLookupTable(tree, lookup_bits_)),
        span_(shape.whole ? std::make_optional<SpanDecoder>(tree, shape, lookup_bits_)
                          : std::nullopt),
        // A span of n bits makes at most n / shortest_code bytes, so its
        // output stays in the cache however far the data part shrank.
        span_bits_(std::uint64_t{block} * std::max(shape.shortest_code, 1)),
        // A unit's codes make at most 8 bytes of output per byte (a small
        // data part is shorter than its block); the last store of four
        // lookups writes up to 13 bytes past them.
        output_(span_ ? span_->OutputCapacity(span_bits_)
                      : 8 * std::min<std::size_t>(kRestoreUnitBytes, block) + 16),
        node_(tree.RootNode) {}

  // Walks the bits [position, limit) of `bytes`, which must have 8 readable
  // bytes beyond the byte that holds bit `limit` − 1, and whose first bit is
  // the data part's bit `first_bit`.
  void WalkBits(const std::uint8_t* bytes, std::uint64_t first_bit, std::uint64_t& position,
                std::uint64_t limit) {
    if (span_) {
      WalkState state{position, node_};
      while (state.position < limit) {
        const std::uint64_t to = std::min(limit, state.position + span_bits_);
        // Straight into a sink that has the room: the first walk's output
        // (all of it for codes of one length) is then in its place, and
        // only the other walks' pieces are moved up to it.
        const std::span<std::uint8_t> room = sink_.RoomAtEnd(output_.size());
        std::uint8_t* const out = room.empty() ? output_.data() : room.data();
        const SpanOutput output = span_->Decode(bytes, 0, state, to, out);
        for (int k = 0; k < output.count; ++k)
          sink_.Write({out + output.pieces[k].offset, output.pieces[k].size});
        restored_ += output.size();
      }
      position = state.position;
      node_ = state.node;
      return;
    }
    constexpr std::uint64_t kUnitBits = kRestoreUnitBytes * 8;
    while (position < limit) {
      const std::uint64_t unit_end = position + kUnitBits - (first_bit + position) % kUnitBits;
      const std::uint64_t to = std::min(limit, unit_end);
      while (position < to) {
        if (node_ == tree_.RootNode) WalkFast(bytes, position, to);
        if (position < to) WalkOneBit(bytes, position);
      }
      if (position == unit_end) FlushOutput();
    }
  }

  void FlushOutput() {
    sink_.Write({output_.data(), used_});
    restored_ += used_;
    used_ = 0;
  }

  std::uint64_t restored() const { return restored_; }

 private:
  // Resolves whole symbols through the table while the walk stands at the
  // root, up to four lookups per 64-bit load. Stops at a code the table
  // cannot resolve, or near `limit`, for the bit-by-bit walk to go on.
  void WalkFast(const std::uint8_t* bytes, std::uint64_t& position, std::uint64_t limit) {
    // Locals, not members: the symbol stores go through a byte pointer,
    // which could alias any member and would force reloads in the hot loop.
    const std::uint32_t* const table = table_.data();
    std::uint8_t* const output = output_.data();
    std::uint8_t* out = output + used_;
    std::uint64_t at = position;
    const int lookup_bits = lookup_bits_;
    constexpr int kLookupsPerLoad = 4;  // 4 × 14 bits fit the 57 a load gives
    bool resolved = true;
    while (resolved && at + kLookupsPerLoad * lookup_bits <= limit) {
      std::uint64_t window = LoadBigEndian64(bytes + (at >> 3)) << (at & 7);
      for (int k = 0; k < kLookupsPerLoad; ++k) {
        const std::uint32_t entry = table[window >> (64 - lookup_bits)];
        const unsigned count = EntryCount(entry);
        if (count == 0) {
          resolved = false;
          break;
        }
        StoreSymbols(out, entry);
        out += count;
        const unsigned bits = EntryBits(entry);
        window <<= bits;
        at += bits;
      }
    }
    while (resolved && at + lookup_bits <= limit) {
      const std::uint64_t window = LoadBigEndian64(bytes + (at >> 3)) << (at & 7);
      const std::uint32_t entry = table[window >> (64 - lookup_bits)];
      const unsigned count = EntryCount(entry);
      if (count == 0) break;
      StoreSymbols(out, entry);
      out += count;
      at += EntryBits(entry);
    }
    used_ = static_cast<std::size_t>(out - output);
    position = at;
  }

  // Stores all three symbol bytes of an entry (and one spare); only its
  // count of them count.
  static void StoreSymbols(std::uint8_t* out, std::uint32_t entry) {
    const std::uint32_t symbols = EntrySymbols(entry);
    std::memcpy(out, &symbols, sizeof symbols);
  }

  void WalkOneBit(const std::uint8_t* bytes, std::uint64_t& position) {
    const Step step = TakeStep(tree_, node_, BitAt(bytes, position));
    if (step.node == kNoChild) throw BadArchive(source_, Reason::kMissingChild, node_);
    ++position;
    node_ = step.node;
    if (step.leaf) {
      output_[used_++] = static_cast<std::uint8_t>(tree_.Symbol[node_]);
      node_ = tree_.RootNode;
    }
  }

  int lookup_bits_;
  const DecoderTree& tree_;
  ByteSink& sink_;
  const ByteSource& source_;
  std::vector<std::uint32_t> table_;
  std::optional<SpanDecoder> span_;
  std::uint64_t span_bits_;
  ByteBlock output_;
  std::size_t used_ = 0;
  std::uint64_t restored_ = 0;
  int node_;
};

// Reads exactly `size` bytes or throws: the archive is cut short.
void ReadExactly(ByteSource& source, std::uint8_t* buffer, std::size_t size, Reason cut_short) {
  if (source.Read({buffer, size}) != size) throw BadArchive(source, cut_short);
}

// Bytes held back at the end of each buffer until the next read shows
// whether the archive ends there: its last byte is walked differently.
// They also give the fast lookup its 8 bytes of slack.
constexpr std::size_t kHoldBack = 16;

// The data part read in order, a block at a time, and walked on one thread.
class OneThreadRestore {
 public:
  // `total` is the archive's length as the source reported it at the start.
  OneThreadRestore(const DecoderTree& tree, const TreeShape& shape, ByteSource& source,
                   ByteSink& sink, const Progress& progress, std::uint64_t total)
      : tree_(tree),
        shape_(shape),
        source_(source),
        sink_(sink),
        progress_(progress),
        total_(total),
        data_start_(kHeaderSize + std::uint64_t(tree.NodeCount) * kRecordSize),
        // A StreamSource (huf reading a pipe) reports 0 before its end: it
        // may be long, so it reads in whole blocks.
        block_(total == 0 ? kRestoreBlockSize : RestoreBlockSizeFor(DataBytes())),
        // A source in memory is read into these blocks too: walking it in
        // place restored text 5-9 % slower on one thread (the copy brings
        // each block into the cache ahead of the walks' loads) and the
        // others no faster.
        buffer_(kHoldBack + block_ + 8),
        archive_bytes_(data_start_) {}

  // Restores the whole data part and returns its length.
  std::uint64_t Run() {
    for (;;) {
      const std::size_t count = ReadNext();
      const std::size_t have = held_ + count;
      if (have != 0 && !walker_) StartWalker();
      if (count < wanted_ || (total_ != 0 && archive_bytes_ >= total_)) return WalkToEnd(have);
      walker_->WalkBits(buffer_.data(), buffer_start_ * 8, position_, (have - kHoldBack) * 8);
      CarryOver(have);
      ReportProgress(progress_, archive_bytes_, total_);
    }
  }

 private:
  std::uint64_t DataBytes() const { return total_ - std::min(total_, data_start_); }

  // Reads the next block after the bytes held and returns its length. Reads
  // stop at the length taken, so that growth is found by the read beyond
  // it at the end, once the units before it are restored.
  std::size_t ReadNext() {
    wanted_ = total_ == 0 ? block_
                          : static_cast<std::size_t>(std::min<std::uint64_t>(
                                block_, total_ - std::min(total_, archive_bytes_)));
    const std::size_t count = source_.Read({buffer_.data() + held_, wanted_});
    archive_bytes_ += count;
    return count;
  }

  void StartWalker() {
    const bool has_root = tree_.RootNode >= 0 && tree_.RootNode < kTablePositions;
    if (!has_root) throw BadArchive(source_, Reason::kNoRoot);
    walker_.emplace(tree_, shape_, sink_, source_, block_, DataBytes());
  }

  // Keeps the bytes not yet walked at the front of the buffer.
  void CarryOver(std::size_t have) {
    const std::size_t consumed = position_ >> 3;
    std::memmove(buffer_.data(), buffer_.data() + consumed, have - consumed);
    held_ = have - consumed;
    buffer_start_ += consumed;
    position_ &= 7;
  }

  // The last read: the `have` bytes in the buffer end the data part, unless
  // the archive is not as long as it was at the start.
  std::uint64_t WalkToEnd(std::size_t have) {
    std::memset(buffer_.data() + have, 0, 8);
    // The format stores no length, so an archive that is cut short (or
    // grows) while it is read would decode without a fault into other
    // bytes. A StreamSource reported 0 at the start, so its length, only
    // known now, has nothing to be checked against.
    if (total_ != 0 && archive_bytes_ != total_) {
      WalkUnitsBefore(archive_bytes_ - data_start_, std::uint64_t{have} * 8);
      throw CodecError(Reason::kEndedEarly, source_.name(),
                       static_cast<std::int64_t>(archive_bytes_),
                       static_cast<std::int64_t>(total_));
    }
    const std::uint64_t last_bit = have != 0 ? MoveTailToTop(have) : position_;
    if (total_ != 0) {
      WalkUnitsBefore(total_ - data_start_, last_bit);
      std::uint8_t beyond;
      if (source_.Read({&beyond, 1}) != 0)
        throw CodecError(Reason::kGrewWhileRead, source_.name(), static_cast<std::int64_t>(total_));
    }
    if (have != 0) {
      // A walk that stops between the root and a leaf is dropped.
      walker_->WalkBits(buffer_.data(), buffer_start_ * 8, position_, last_bit);
      walker_->FlushOutput();
    }
    ReportProgress(progress_, archive_bytes_, total_);
    return walker_ ? walker_->restored() : 0;
  }

  // The last byte's meaningful bits are its TailBitCount low ones; moved to
  // the top, they continue the stream without a gap. Returns the buffer's
  // bit where the data part ends.
  std::uint64_t MoveTailToTop(std::size_t have) {
    const int tail = tree_.TailBitCount % 8 == 0 ? 8 : tree_.TailBitCount;
    buffer_[have - 1] = static_cast<std::uint8_t>(buffer_[have - 1] << (8 - tail));
    return (std::uint64_t{have} - 1) * 8 + tail;
  }

  // Walks on to the end of the whole units before data-part byte
  // `data_offset`, or to `limit` when that comes first, and writes their
  // output: a failure found at that offset ends the restore there.
  void WalkUnitsBefore(std::uint64_t data_offset, std::uint64_t limit) {
    const std::uint64_t units_end = WholeUnitsBefore(data_offset);
    if (!walker_ || units_end < buffer_start_) return;
    const std::uint64_t to = std::min(limit, (units_end - buffer_start_) * 8);
    if (to <= position_) return;
    walker_->WalkBits(buffer_.data(), buffer_start_ * 8, position_, to);
    walker_->FlushOutput();
  }

  const DecoderTree& tree_;
  const TreeShape& shape_;
  ByteSource& source_;
  ByteSink& sink_;
  const Progress& progress_;
  const std::uint64_t total_;
  const std::uint64_t data_start_;
  const std::size_t block_;
  ByteBlock buffer_;
  std::size_t held_ = 0;            // bytes at the front of `buffer_` carried over
  std::size_t wanted_ = 0;          // the length of the last read asked for
  std::uint64_t buffer_start_ = 0;  // the data-part byte at the front of `buffer_`
  std::uint64_t position_ = 0;      // the walk's bit in `buffer_`
  std::uint64_t archive_bytes_;     // the archive's bytes read so far
  std::optional<BitWalker> walker_;
};

}  // namespace

DecoderTree ReadNodeTable(ByteSource& source) {
  DecoderTree tree;
  for (int p = 0; p < kTablePositions; ++p) {
    tree.LeftChild[p] = kNoChild;
    tree.RightChild[p] = kNoChild;
    tree.Symbol[p] = p;
  }
  source.Seek(0);
  std::uint8_t header[kHeaderSize];
  ReadExactly(source, header, kHeaderSize, Reason::kEndsInHeader);
  if (!HasArchiveSignature(header)) throw BadArchive(source, Reason::kNotAnArchive);
  tree.TailBitCount = header[3];
  if (tree.TailBitCount > 8) throw BadArchive(source, Reason::kTailBitCount, tree.TailBitCount);
  tree.NodeCount = BigEndian16(header + 4);
  if (tree.NodeCount > kMaxNodeCount)
    throw BadArchive(source, Reason::kTooManyRecords, tree.NodeCount, kMaxNodeCount);

  std::vector<std::uint8_t> records(std::size_t(tree.NodeCount) * kRecordSize);
  ReadExactly(source, records.data(), records.size(), Reason::kEndsInRecords);
  for (int r = 0; r < tree.NodeCount; ++r) {
    const std::uint8_t* record = records.data() + r * kRecordSize;
    const int position = BigEndian16(record) - kRecordBias;
    const int left = BigEndian16(record + 2) - kRecordBias;
    const int right = BigEndian16(record + 4) - kRecordBias;
    if (position < 0 || position >= kTablePositions)
      throw BadArchive(source, Reason::kRecordPosition, r, position);
    for (const int child : {left, right}) {
      if (child < kNoChild || child >= kTablePositions)
        throw BadArchive(source, Reason::kRecordChild, r, child);
    }
    tree.LeftChild[position] = left;
    tree.RightChild[position] = right;
    tree.Symbol[position] = BigEndian16(record + 6) - kRecordBias;
    if (r == 0) tree.FirstNode = position;
  }
  tree.RootNode = tree.NodeCount == 0 ? -1 : tree.FirstNode + tree.NodeCount - 1;
  return tree;
}

std::uint64_t DecodeDataPart(const DecoderTree& tree, ByteSource& source, ByteSink& sink,
                             const Progress& progress, unsigned threads) {
  const std::uint64_t total = source.Length();
  const std::uint64_t data_start = kHeaderSize + std::uint64_t(tree.NodeCount) * kRecordSize;
  ReportProgress(progress, data_start, total);
  const TreeShape shape = InspectTree(tree);
  threads = RestoreThreads(total - std::min(total, data_start), shape, threads);
  if (threads > 1 && shape.whole && total > data_start) {
    // Without a worker, this thread decodes as if one had been asked for.
    if (const auto restored = DecodeInParallel(tree, shape, source, data_start, total - data_start,
                                               sink, threads, progress))
      return *restored;
  }
  return OneThreadRestore(tree, shape, source, sink, progress, total).Run();
}

}  // namespace vorsel::codec
