// Small helpers shared by the codec tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "codec/byte_sink.h"
#include "codec/byte_source.h"
#include "codec/codec.h"

namespace vorsel::codec::fixtures {

inline std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

// "48 55 46" -> {0x48, 0x55, 0x46}
inline std::vector<std::uint8_t> FromHex(const std::string& hex) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < hex.size();) {
    if (hex[i] == ' ') {
      ++i;
      continue;
    }
    out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    i += 2;
  }
  return out;
}

inline std::vector<std::uint8_t> CompressBytes(const std::vector<std::uint8_t>& source) {
  MemorySource input(source);
  MemorySink output;
  Compress(input, output);
  return output.bytes();
}

inline std::vector<std::uint8_t> DecompressBytes(const std::vector<std::uint8_t>& archive) {
  MemorySource input(archive);
  MemorySink output;
  Decompress(input, output);
  return output.bytes();
}

// A repeatable pseudo-random stream (splitmix64).
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::uint64_t Below(std::uint64_t bound) { return Next() % bound; }

 private:
  std::uint64_t state_;
};

}  // namespace vorsel::codec::fixtures
