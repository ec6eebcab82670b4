#include "codec/byte_sink.h"

namespace vorsel::codec {

void DescriptorSink::Write(std::span<const std::uint8_t> bytes) {
  platform::WriteAll(file_, bytes, name_, interrupted_);
}

}  // namespace vorsel::codec
