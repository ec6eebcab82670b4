/*
 * Joins path, detail and errno text into the message that what() returns, and keeps the parts too.
 */
#include "codec_error.h"

#include <cstring>

namespace vorsel::codec {
namespace {

// With "a.huf", "cut short" and 0 this gives "a.huf: cut short".
std::string Compose(const std::string& path, const std::string& detail, int system_error) {
  std::string text = path.empty() ? detail : path + ": " + detail;
  if (system_error != 0) text += std::string(": ") + std::strerror(system_error);
  return text;
}

}  // namespace

// The base is initialised first, so Compose reads both strings before they are moved from.
CodecError::CodecError(ErrorKind kind, std::string path, std::string detail, int system_error)
    : std::runtime_error(Compose(path, detail, system_error)),
      kind_(kind),
      path_(std::move(path)),
      detail_(std::move(detail)),
      system_error_(system_error) {}

}  // namespace vorsel::codec
