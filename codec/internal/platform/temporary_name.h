// The random part of a temporary file's name, the same on every system;
// each system's file_system_*.cpp draws the noise from its own source.
#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace vorsel::codec::platform {

inline constexpr std::size_t kTemporaryNoiseBytes = 12;

// kTemporaryPrefix plus one letter or digit for each byte of `noise`:
// 36^12 names, so that guessing one in a shared folder is hopeless.
std::string TemporaryNameFrom(std::span<const unsigned char, kTemporaryNoiseBytes> noise);

}  // namespace vorsel::codec::platform
