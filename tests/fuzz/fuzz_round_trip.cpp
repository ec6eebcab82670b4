// Any bytes as a source: compressing and restoring gives them back.
#include <cstdlib>

#include "codec/codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vorsel::codec;
  MemorySource source({data, size});
  MemorySink archive;
  Compress(source, archive);
  MemorySource stored(archive.bytes());
  MemorySink restored;
  Decompress(stored, restored);
  if (restored.bytes() != std::vector<std::uint8_t>(data, data + size)) std::abort();
  return 0;
}
