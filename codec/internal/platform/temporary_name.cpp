/*
 * Maps each noise byte by its remainder modulo 36 to a character after the prefix: 255 leaves 3, a
 * 'd'. Equal noise gives equal names.
 */
#include "platform/temporary_name.h"

#include <string_view>

#include "codec/platform/file_system.h"

namespace vorsel::codec::platform {

std::string TemporaryNameFrom(std::span<const unsigned char, kTemporaryNoiseBytes> noise) {
  static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name(kTemporaryPrefix);
  for (const unsigned char n : noise) name += kLetters[n % kLetters.size()];
  return name;
}

}  // namespace vorsel::codec::platform
