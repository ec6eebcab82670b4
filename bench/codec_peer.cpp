#include "codec_peer.h"

#include "codec/archive_format.h"
#include "codec/codec.h"

namespace vorsel::bench {

std::size_t CodecArchiveCapacity(std::size_t input_size) {
  // A Huffman code is never longer in total than the 8-bit code it replaces,
  // so the data part holds at most one byte per input byte.
  return codec::kHeaderSize + codec::kMaxNodeCount * codec::kRecordSize + input_size;
}

std::size_t CodecCompress(std::span<const std::uint8_t> input, std::span<std::uint8_t> archive,
                          unsigned threads) {
  codec::MemorySource source(input, "benchmark input");
  codec::BufferSink sink(archive, "archive buffer");
  codec::Compress(source, sink, {}, threads);
  return sink.used();
}

std::size_t CodecDecompress(std::span<const std::uint8_t> archive, std::span<std::uint8_t> output,
                            unsigned threads) {
  codec::MemorySource source(archive, "archive buffer");
  codec::BufferSink sink(output, "restore buffer");
  codec::Decompress(source, sink, {}, threads);
  return sink.used();
}

}  // namespace vorsel::bench
