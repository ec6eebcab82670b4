// Any bytes as an archive: the reader must refuse or decode, never crash,
// hang or read out of bounds, and must agree with the reference decoder,
// on as many threads as the input's last byte says (1 to 8). When that
// byte's two top bits are set, the data part is repeated to 160 KiB, long
// enough for several parallel chunks.
#include <cstdlib>

#include "codec/codec.h"
#include "codec/codec_error.h"
#include "reference_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vorsel::codec;
  std::vector<std::uint8_t> archive(data, data + size);
  const std::uint8_t last = size == 0 ? 0 : data[size - 1];
  const unsigned threads = 1 + last % 8;
  if ((last & 0xC0) == 0xC0 && size >= 6) {
    const std::size_t data_start = 6 + 8 * std::size_t(data[4] << 8 | data[5]);
    if (data_start < size) {
      while (archive.size() < (std::size_t{160} << 10))
        archive.insert(archive.end(), data + data_start, data + size);
    }
  }
  std::optional<std::vector<std::uint8_t>> fast;
  try {
    MemorySource input(archive);
    MemorySink output;
    Decompress(input, output, {}, threads);
    fast = output.bytes();
  } catch (const CodecError& error) {
    if (error.kind() != ErrorKind::kBadArchive) std::abort();
  }
  if (fast != fixtures::ReferenceDecode(archive)) std::abort();
  return 0;
}
