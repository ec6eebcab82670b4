#include "codec_peer.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "codec/archive_format.h"
#include "codec/codec.h"

namespace vorsel::bench {
namespace {

// A sink that only appends, as a file or a pipe does, into a buffer: no
// placement and no room at its end, so the restore takes the path it takes
// for files and pipes, without the disk.
class AppendOnlySink final : public codec::ByteSink {
 public:
  explicit AppendOnlySink(std::span<std::uint8_t> buffer) : buffer_(buffer) {}

  void Write(std::span<const std::uint8_t> bytes) override {
    if (bytes.size() > buffer_.size() - used_)
      throw std::runtime_error(name_ + ": " + std::to_string(used_ + bytes.size()) +
                               " bytes do not fit a buffer of " + std::to_string(buffer_.size()));
    std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
  }
  const std::string& name() const override { return name_; }
  std::size_t used() const { return used_; }

 private:
  std::span<std::uint8_t> buffer_;
  std::string name_ = "append-only restore buffer";
  std::size_t used_ = 0;
};

}  // namespace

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

std::size_t CodecDecompressAppending(std::span<const std::uint8_t> archive,
                                     std::span<std::uint8_t> output, unsigned threads) {
  codec::MemorySource source(archive, "archive buffer");
  AppendOnlySink sink(output);
  codec::Decompress(source, sink, {}, threads);
  return sink.used();
}

}  // namespace vorsel::bench
