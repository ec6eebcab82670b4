#include "codec_peer.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "codec/archive_format.h"
#include "codec/codec.h"
#include "codec/codec_error.h"

namespace vorsel::bench {
namespace {

// Appends into a buffer given up front; running out of room is an error.
class FixedBufferSink final : public codec::ByteSink {
 public:
  FixedBufferSink(std::span<std::uint8_t> buffer, std::string name)
      : buffer_(buffer), name_(std::move(name)) {}

  void Write(std::span<const std::uint8_t> bytes) override {
    if (bytes.size() > buffer_.size() - used_) {
      // The buffer is the whole of this sink's disk.
      throw codec::CodecError(codec::Operation::kWrite, name_, ENOSPC);
    }
    std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
  }
  const std::string& name() const override { return name_; }
  std::size_t used() const { return used_; }

 private:
  std::span<std::uint8_t> buffer_;
  std::string name_;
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
  FixedBufferSink sink(archive, "archive buffer");
  codec::Compress(source, sink, {}, threads);
  return sink.used();
}

std::size_t CodecDecompress(std::span<const std::uint8_t> archive, std::span<std::uint8_t> output,
                            unsigned threads) {
  codec::MemorySource source(archive, "archive buffer");
  FixedBufferSink sink(output, "restore buffer");
  codec::Decompress(source, sink, {}, threads);
  return sink.used();
}

}  // namespace vorsel::bench
