#include "archive_writer.h"

#include <algorithm>
#include <array>
#include <vector>

#include "archive_format.h"
#include "bit_packer.h"
#include "block_size.h"
#include "codec_error.h"

namespace vorsel::codec {
namespace {

// A code and its length in one word, so the hot loop makes one load per
// byte: bits 8 and up hold the code, bits 0..7 its length.
using PackedCode = std::uint64_t;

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

// Encodes `size` bytes, putting `group` codes between two flushes; the
// caller picks the largest group whose longest codes still fit 56 bits.
// Returns false when a byte had no code, that is did not occur when the
// source was counted.
template <int group>
bool EncodeBlock(const std::uint8_t* data, std::size_t size, const PackedCode* codes,
                 BitPacker& packer) {
  bool all_coded = true;
  std::size_t i = 0;
  for (; i + group <= size; i += group) {
    for (int k = 0; k < group; ++k) {
      const PackedCode code = codes[data[i + k]];
      all_coded &= (code & 0xFF) != 0;
      packer.Put(code >> 8, code & 0xFF);
    }
    packer.Flush();
  }
  for (; i < size; ++i) {
    const PackedCode code = codes[data[i]];
    all_coded &= (code & 0xFF) != 0;
    packer.Put(code >> 8, code & 0xFF);
    packer.Flush();
  }
  return all_coded;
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

bool EncodeAnyBlock(const std::uint8_t* data, std::size_t size, const PackedCode* codes,
                    unsigned longest, const CoderTables& tables, BitPacker& packer) {
  if (longest <= 14) return EncodeBlock<4>(data, size, codes, packer);
  if (longest <= 18) return EncodeBlock<3>(data, size, codes, packer);
  if (longest <= 28) return EncodeBlock<2>(data, size, codes, packer);
  if (longest <= 56) return EncodeBlock<1>(data, size, codes, packer);
  return EncodeLongCodes(data, size, tables, packer);
}

CodecError SourceChanged(const ByteSource& source) {
  return CodecError(ErrorKind::kSourceChanged, source.name(),
                    "the file changed while it was being compressed");
}

}  // namespace

std::uint64_t EncodeArchive(const CoderTables& tables, ByteSource& source, ByteSink& sink,
                            const Progress& progress) {
  const std::uint64_t bit_total = tables.EncodedBitCount();
  std::vector<std::uint8_t> head = HeaderAndRecords(tables, bit_total % 8);
  sink.Write(head);
  std::uint64_t written = head.size();

  std::array<PackedCode, kByteValues> codes{};
  unsigned longest = 0;
  for (int v = 0; v < kByteValues; ++v) {
    const Code& code = tables.CodeTable()[v];
    longest = std::max(longest, code.length);
    if (code.length <= 56) codes[v] = (code.bits << 8) | code.length;
  }

  const std::uint64_t total = tables.SourceBytes();
  std::vector<std::uint8_t> block(kBlockSize);
  // Each source byte makes at most 8 bytes of output; 8 more for the slack
  // of the packer's flush.
  std::vector<std::uint8_t> output(kBlockSize * 8 + 16);
  BitPacker packer(output.data());
  source.Seek(0);
  std::uint64_t done = 0;
  ReportProgress(progress, done, total);
  for (;;) {
    const std::size_t count = source.Read(block);
    if (done + count > total) throw SourceChanged(source);
    if (!EncodeAnyBlock(block.data(), count, codes.data(), longest, tables, packer))
      throw SourceChanged(source);
    const std::size_t bytes = static_cast<std::size_t>(packer.out() - output.data());
    sink.Write({output.data(), bytes});
    written += bytes;
    // The partial byte's bits stay in the packer; only the pointer moves back.
    packer.set_out(output.data());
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
