// Any bytes as an archive: the reader must refuse or decode, never crash,
// hang or read out of bounds, and must agree with the reference decoder.
#include <cstdlib>

#include "codec/codec.h"
#include "codec/codec_error.h"
#include "tests/codec/reference_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vorsel::codec;
  const std::vector<std::uint8_t> archive(data, data + size);
  std::optional<std::vector<std::uint8_t>> fast;
  try {
    MemorySource input(archive);
    MemorySink output;
    Decompress(input, output);
    fast = output.bytes();
  } catch (const CodecError& error) {
    if (error.kind() != ErrorKind::kBadArchive) std::abort();
  }
  if (fast != fixtures::ReferenceDecode(archive)) std::abort();
  return 0;
}
