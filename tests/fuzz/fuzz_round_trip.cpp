// Any bytes as a source: compressing and restoring gives them back, on as
// many threads as the first byte says (1 to 8), and the archive is the one
// that a single thread writes. When the first byte's two top bits are set,
// the source is the input repeated to 160 KiB, long enough for several
// pieces and chunks.
#include <cstdlib>

#include "codec/codec.h"

namespace {

std::vector<std::uint8_t> Run(const std::vector<std::uint8_t>& input, bool compress,
                              unsigned threads) {
  using namespace vorsel::codec;
  MemorySource source(input);
  MemorySink sink;
  if (compress) {
    Compress(source, sink, {}, threads);
  } else {
    Decompress(source, sink, {}, threads);
  }
  return sink.bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> source(data, data + size);
  const std::uint8_t first = size == 0 ? 0 : data[0];
  const unsigned threads = 1 + first % 8;
  if ((first & 0xC0) == 0xC0) {
    while (source.size() < (std::size_t{160} << 10)) source.insert(source.end(), data, data + size);
  }
  const std::vector<std::uint8_t> archive = Run(source, true, threads);
  if (threads > 1 && archive != Run(source, true, 1)) std::abort();
  if (Run(archive, false, threads) != source) std::abort();
  return 0;
}
