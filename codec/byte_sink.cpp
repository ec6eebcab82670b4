/*
 * Writes a whole span to a descriptor; DescriptorSink passes its own descriptor and name to
 * WriteAll, which loops because write() may take fewer bytes than asked.
 */
#include "byte_sink.h"

#include <unistd.h>

#include <cerrno>

#include "codec_error.h"

namespace vorsel::codec {

void WriteAll(int descriptor, std::span<const std::uint8_t> bytes, const std::string& name) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = ::write(descriptor, bytes.data() + done, bytes.size() - done);
    if (count < 0) {
      // Interrupted before anything was written, so the same range is tried again.
      if (errno == EINTR) continue;
      throw CodecError(ErrorKind::kIo, name, "write error", errno);
    }
    done += static_cast<std::size_t>(count);
  }
}

void DescriptorSink::Write(std::span<const std::uint8_t> bytes) {
  WriteAll(descriptor_, bytes, name_);
}

}  // namespace vorsel::codec
