#include "archive_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <vector>

#include "archive_format.h"
#include "bit_packer.h"
#include "block_size.h"
#include "codec_error.h"

namespace vorsel::codec {
namespace {

void PutBigEndian16(std::vector<std::uint8_t>& out, int value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

// Header and node records. Byte 3 gets its final value at once: the bit
// total is known from the counts, so no seek back is needed and the archive
// can go to a pipe.
std::vector<std::uint8_t> HeaderAndRecords(const CoderTables& tables, std::uint8_t tail_bits) {
  const NodeTable& nodes = tables.nodes();
  std::vector<std::uint8_t> out(kSignature, kSignature + 3);
  out.push_back(tail_bits);
  PutBigEndian16(out, tables.NodeCount());
  for (int g = tables.FirstTreePosition(); g < tables.NodeEnd(); ++g) {
    PutBigEndian16(out, g + kRecordBias);
    PutBigEndian16(out, nodes.LeftChild[g] + kRecordBias);
    PutBigEndian16(out, nodes.RightChild[g] + kRecordBias);
    PutBigEndian16(out, nodes.Symbol[g] + kRecordBias);
  }
  return out;
}

// The codes in the form the hot loop wants: left-aligned in 64 bits, so a
// put is one shift and one or, with the lengths in a table of their own.
// A value that did not occur when the source was counted gets a length no
// group of codes can take, which sends it to the checked path.
struct EncoderTable {
  std::array<std::uint64_t, kByteValues> left_aligned{};
  std::array<std::uint32_t, kByteValues> length{};
  unsigned longest = 0;
};

constexpr std::uint32_t kNotCoded = 255;
// Bits that may be put between two flushes: 7 pending + 56 < 64.
constexpr std::uint32_t kGroupBits = 56;

EncoderTable MakeEncoderTable(const CoderTables& tables) {
  EncoderTable table;
  for (int v = 0; v < kByteValues; ++v) {
    const Code& code = tables.CodeTable()[v];
    table.longest = std::max(table.longest, code.length);
    table.length[v] = code.length == 0 ? kNotCoded : code.length;
    if (code.length != 0 && code.length <= kGroupBits)
      table.left_aligned[v] = code.bits << (64 - code.length);
  }
  return table;
}

// Puts the code of one byte and flushes; false when the byte has no code.
inline bool PutChecked(const EncoderTable& table, std::uint8_t byte, BitPacker& packer) {
  if (table.length[byte] == kNotCoded) return false;
  packer.PutLeftAligned(table.left_aligned[byte], table.length[byte]);
  packer.FlushBits();
  return true;
}

// Encodes a block with codes of at most 56 bits: four codes between two
// flushes when they fit, which for all but the rarest bytes they do.
// Returns false when a byte has no code.
bool EncodeBlock(const std::uint8_t* data, std::size_t size, const EncoderTable& table,
                 BitPacker& packer) {
  std::size_t i = 0;
  for (; i + 4 <= size; i += 4) {
    const std::uint8_t b0 = data[i], b1 = data[i + 1], b2 = data[i + 2], b3 = data[i + 3];
    const std::uint32_t l0 = table.length[b0], l1 = table.length[b1], l2 = table.length[b2],
                        l3 = table.length[b3];
    if (l0 + l1 + l2 + l3 <= kGroupBits) {
      packer.PutLeftAligned(table.left_aligned[b0], l0);
      packer.PutLeftAligned(table.left_aligned[b1], l1);
      packer.PutLeftAligned(table.left_aligned[b2], l2);
      packer.PutLeftAligned(table.left_aligned[b3], l3);
      packer.FlushBits();
    } else {
      for (int k = 0; k < 4; ++k)
        if (!PutChecked(table, data[i + k], packer)) return false;
    }
  }
  for (; i < size; ++i)
    if (!PutChecked(table, data[i], packer)) return false;
  return true;
}

// The codes of every pair of bytes, indexed by the two bytes as they lie in
// memory (first byte low): one load and one put for two source bytes. It
// pays when few pairs are common, as in text; a pair that has no code or
// whose codes exceed 56 bits gets the length kNotCoded.
static_assert(std::endian::native == std::endian::little,
              "pairs are indexed by two bytes loaded as one little-endian word");

struct PairTable {
  std::vector<std::uint64_t> left_aligned = std::vector<std::uint64_t>(1 << 16);
  std::vector<std::uint8_t> length = std::vector<std::uint8_t>(1 << 16);
};

PairTable MakePairTable(const EncoderTable& table) {
  PairTable pairs;
  for (int first = 0; first < kByteValues; ++first) {
    for (int second = 0; second < kByteValues; ++second) {
      const int index = first | second << 8;
      const std::uint32_t a = table.length[first], b = table.length[second];
      if (a == kNotCoded || b == kNotCoded || a + b > kGroupBits) {
        pairs.length[index] = kNotCoded;
        continue;
      }
      pairs.length[index] = static_cast<std::uint8_t>(a + b);
      pairs.left_aligned[index] = table.left_aligned[first] | table.left_aligned[second] >> a;
    }
  }
  return pairs;
}

// Encodes a block three pairs (six bytes) between two flushes when they
// fit, which they do but for the rarest bytes. Returns false when a byte has
// no code.
bool EncodeBlockInPairs(const std::uint8_t* data, std::size_t size, const PairTable& pairs,
                        const EncoderTable& table, BitPacker& packer_out) {
  // Locals: the packer's byte stores could alias the caller's packer and the
  // tables' vectors, which would keep them in memory through the loop.
  BitPacker packer = packer_out;
  const std::uint8_t* const pair_length = pairs.length.data();
  const std::uint64_t* const pair_code = pairs.left_aligned.data();
  constexpr std::size_t kStep = 6;
  bool all_coded = true;
  std::size_t i = 0;
  // The eight-byte load reads two bytes past the step.
  for (; all_coded && i + 8 <= size; i += kStep) {
    std::uint64_t word;
    std::memcpy(&word, data + i, sizeof word);
    const std::uint32_t p0 = word & 0xFFFF, p1 = (word >> 16) & 0xFFFF, p2 = (word >> 32) & 0xFFFF;
    const std::uint32_t l0 = pair_length[p0], l1 = pair_length[p1], l2 = pair_length[p2];
    if (l0 + l1 + l2 <= kGroupBits) {
      packer.PutLeftAligned(pair_code[p0], l0);
      packer.PutLeftAligned(pair_code[p1], l1);
      packer.PutLeftAligned(pair_code[p2], l2);
      packer.FlushBits();
    } else {
      for (std::size_t k = 0; k < kStep && all_coded; ++k)
        all_coded = PutChecked(table, data[i + k], packer);
    }
  }
  for (; all_coded && i < size; ++i) all_coded = PutChecked(table, data[i], packer);
  packer_out = packer;
  return all_coded;
}

// Pairs pay off when the table's busy part stays in the cache: when codes
// average at most 7 bits (so about 2^14 pairs are common at most), and the
// source is long enough to repay building 65536 entries.
bool WorthPairs(const CoderTables& tables) {
  const std::uint64_t bytes = tables.SourceBytes();
  return bytes >= (std::uint64_t{1} << 20) && tables.EncodedBitCount() <= 7 * bytes;
}

bool EncodeLongCodes(const std::uint8_t* data, std::size_t size, const CoderTables& tables,
                     BitPacker& packer) {
  for (std::size_t i = 0; i < size; ++i) {
    const Code& code = tables.CodeTable()[data[i]];
    if (code.length == 0) return false;
    packer.PutLong(code.bits, code.length);
  }
  return true;
}

CodecError SourceChanged(const ByteSource& source) {
  return CodecError(Reason::kChangedWhileCompressing, source.name());
}

}  // namespace

std::uint64_t EncodeArchive(const CoderTables& tables, ByteSource& source, ByteSink& sink,
                            const Progress& progress) {
  const std::uint64_t bit_total = tables.EncodedBitCount();
  std::vector<std::uint8_t> head = HeaderAndRecords(tables, bit_total % 8);
  sink.Write(head);
  std::uint64_t written = head.size();

  const EncoderTable table = MakeEncoderTable(tables);
  const std::unique_ptr<const PairTable> pairs =
      table.longest <= kGroupBits && WorthPairs(tables)
          ? std::make_unique<const PairTable>(MakePairTable(table))
          : nullptr;

  const std::uint64_t total = tables.SourceBytes();
  std::vector<std::uint8_t> block(BlockSizeFor(total));
  // A slice of the block at a time: each source byte makes at most 8 bytes
  // of output, and the packer's flush needs 8 bytes of slack.
  const std::size_t slice = std::max<std::size_t>(block.size() / 8, 1);
  std::vector<std::uint8_t> output(slice * 8 + 16);
  BitPacker packer(output.data());
  source.Seek(0);
  std::uint64_t done = 0;
  ReportProgress(progress, done, total);
  for (;;) {
    const std::size_t count = source.Read(block);
    if (done + count > total) throw SourceChanged(source);
    for (std::size_t at = 0; at < count; at += slice) {
      const std::uint8_t* data = block.data() + at;
      const std::size_t size = std::min(slice, count - at);
      const bool all_coded = pairs ? EncodeBlockInPairs(data, size, *pairs, table, packer)
                             : table.longest <= kGroupBits
                                 ? EncodeBlock(data, size, table, packer)
                                 : EncodeLongCodes(data, size, tables, packer);
      if (!all_coded) throw SourceChanged(source);
      const std::size_t bytes = static_cast<std::size_t>(packer.out() - output.data());
      sink.Write({output.data(), bytes});
      written += bytes;
      // The partial byte's bits stay in the packer; only the pointer moves back.
      packer.set_out(output.data());
    }
    done += count;
    ReportProgress(progress, done, total);
    if (count < block.size()) break;
  }
  if (done != total || (written - head.size()) * 8 + packer.pending_bits() != bit_total)
    throw SourceChanged(source);
  if (packer.pending_bits() != 0) {
    const std::uint8_t last = packer.PartialByte();
    sink.Write({&last, 1});
    ++written;
  }
  return written;
}

}  // namespace vorsel::codec
