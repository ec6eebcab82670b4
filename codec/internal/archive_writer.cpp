#include "codec/archive_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <vector>

#include "bit_packer.h"
#include "block_encoder.h"
#include "block_size.h"
#include "codec/archive_format.h"
#include "codec/codec_error.h"
#include "parallel_count.h"
#include "parallel_encode.h"
#include "parallel_passes.h"
#include "speed_choices.h"
#include "worker_team.h"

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

}  // namespace

std::uint64_t EncodeArchive(const CoderTables& tables, ByteSource& source, ByteSink& sink,
                            const Progress& progress, unsigned threads) {
  WorkerTeam team(ParallelPasses::PieceCountsOf(tables).empty()
                      ? 0
                      : CompressionWorkers(tables.SourceBytes(), threads));
  return EncodeArchive(tables, source, sink, progress, team);
}

std::uint64_t EncodeArchive(const CoderTables& tables, ByteSource& source, ByteSink& sink,
                            const Progress& progress, WorkerTeam& team) {
  const std::uint64_t bit_total = tables.EncodedBitCount();
  std::vector<std::uint8_t> head = HeaderAndRecords(tables, bit_total % 8);
  sink.Write(head);
  std::uint64_t written = head.size();

  const BlockEncoder encoder(tables);
  if (!ParallelPasses::PieceCountsOf(tables).empty()) {
    ReportProgress(progress, 0, tables.SourceBytes());
    // Without a worker, this thread encodes as if one had been asked for.
    if (const auto data_bytes =
            EncodePiecesInParallel(tables, encoder, source, sink, team, progress))
      return written + *data_bytes;
  }

  const std::uint64_t total = tables.SourceBytes();
  ByteBlock block(BlockSizeFor(total));
  // A slice of the block at a time: each source byte makes at most 8 bytes
  // of output, and the packer's flush needs 8 bytes of slack.
  const std::size_t slice = std::max<std::size_t>(block.size() / 8, 1);
  ByteBlock output(slice * 8 + 16);
  BitPacker packer(output.data());
  source.Seek(0);
  std::uint64_t done = 0;
  ReportProgress(progress, done, total);
  for (;;) {
    // A source in memory is coded where it lies.
    const std::span<const std::uint8_t> bytes = source.InMemory()
                                                    ? source.ViewAt(done, block.span())
                                                    : block.span().first(source.Read(block.span()));
    const std::size_t count = bytes.size();
    if (done + count > total) throw SourceChanged(source);
    for (std::size_t at = 0; at < count; at += slice) {
      const std::uint8_t* data = bytes.data() + at;
      const std::size_t size = std::min(slice, count - at);
      if (!encoder.Encode(data, size, packer)) throw SourceChanged(source);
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
