/*
 * Runs raw Huffman-only deflate and inflate, each as a single zlib call on a stream that lives for
 * one function call. Deflater and Inflater tie zlib's setup and teardown to a scope, so an
 * exception after setup still frees the state. Both take their window bits from kRawWindowBits,
 * because inflate must expect the same bare framing that deflate writes. A finished stream is the
 * one accepted outcome of a run; any other code is thrown through ZlibFailure.
 */
#include "zlib_peer.h"

#include <zlib.h>

#include <stdexcept>
#include <string>

namespace vorsel::bench {
namespace {

// Negative window bits select raw deflate.
constexpr int kRawWindowBits = -15;
constexpr int kMemoryLevel = 8;

// zlib leaves msg null for some failures, and a std::string must not be built from a null pointer,
// hence the test.
std::runtime_error ZlibFailure(const char* step, int code, const z_stream& stream) {
  return std::runtime_error(std::string("zlib ") + step + " failed with code " +
                            std::to_string(code) +
                            (stream.msg ? std::string(": ") + stream.msg : ""));
}

// Owns an initialised deflate stream.
class Deflater {
 public:
  Deflater() {
    const int code = deflateInit2(&stream_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kRawWindowBits,
                                  kMemoryLevel, Z_HUFFMAN_ONLY);
    // A throw from the constructor skips the destructor, so deflateEnd runs only on a stream that
    // was set up.
    if (code != Z_OK) throw ZlibFailure("deflateInit2", code, stream_);
  }
  ~Deflater() { deflateEnd(&stream_); }
  // A copied z_stream would share the internal state, and both copies would then end it.
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  z_stream& stream() { return stream_; }

 private:
  // Zeroed before the init call: null zalloc and zfree make zlib use its default allocator.
  z_stream stream_{};
};

// Owns an initialised raw inflate stream.
class Inflater {
 public:
  Inflater() {
    const int code = inflateInit2(&stream_, kRawWindowBits);
    if (code != Z_OK) throw ZlibFailure("inflateInit2", code, stream_);
  }
  ~Inflater() { inflateEnd(&stream_); }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  z_stream& stream() { return stream_; }

 private:
  z_stream stream_{};
};

}  // namespace

std::size_t ZlibArchiveCapacity(std::size_t input_size) {
  Deflater deflater;
  // The bound depends on the stream's settings, so it is asked of a Deflater set up exactly as in
  // ZlibCompress.
  return deflateBound(&deflater.stream(), static_cast<uLong>(input_size));
}

std::size_t ZlibCompress(std::span<const std::uint8_t> input, std::span<std::uint8_t> archive) {
  Deflater deflater;
  z_stream& stream = deflater.stream();
  stream.next_in = input.data();
  stream.avail_in = static_cast<uInt>(input.size());
  stream.next_out = archive.data();
  stream.avail_out = static_cast<uInt>(archive.size());
  const int code = deflate(&stream, Z_FINISH);
  // With Z_FINISH, Z_OK means that the archive buffer filled up before the end, so it counts as a
  // failure here too.
  if (code != Z_STREAM_END) throw ZlibFailure("deflate", code, stream);
  return stream.total_out;
}

std::size_t ZlibDecompress(std::span<const std::uint8_t> archive, std::span<std::uint8_t> output) {
  Inflater inflater;
  z_stream& stream = inflater.stream();
  stream.next_in = archive.data();
  stream.avail_in = static_cast<uInt>(archive.size());
  stream.next_out = output.data();
  stream.avail_out = static_cast<uInt>(output.size());
  const int code = inflate(&stream, Z_FINISH);
  if (code != Z_STREAM_END) throw ZlibFailure("inflate", code, stream);
  return stream.total_out;
}

}  // namespace vorsel::bench
