// Small helpers shared by the codec tests.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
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

// Compresses or restores through memory on `threads` threads.
inline std::vector<std::uint8_t> CompressWith(const std::vector<std::uint8_t>& source,
                                              unsigned threads) {
  MemorySource input(source);
  MemorySink output;
  Compress(input, output, {}, threads);
  return output.bytes();
}
inline std::vector<std::uint8_t> DecompressWith(const std::vector<std::uint8_t>& archive,
                                                unsigned threads) {
  MemorySource input(archive);
  MemorySink output;
  Decompress(input, output, {}, threads);
  return output.bytes();
}

// Bytes drawn with skewed odds, so that codes of many lengths occur.
inline std::vector<std::uint8_t> SkewedBytes(std::size_t size, std::uint64_t seed) {
  Random random(seed);
  std::vector<std::uint8_t> out(size);
  for (auto& byte : out) {
    const std::uint64_t r = random.Below(1000);
    byte = std::uint8_t(r < 300 ? 'e' : r < 500 ? ' ' : r < 900 ? 'a' + r % 26 : r % 256);
  }
  return out;
}

// Every byte value equally often: codes all 8 bits long.
inline std::vector<std::uint8_t> EveryValueEquallyOften(std::size_t size) {
  std::vector<std::uint8_t> out(size);
  for (std::size_t i = 0; i < size; ++i) out[i] = std::uint8_t(i * 7);
  return out;
}

// A source whose reads end before the length it reports, or go on past it,
// as a file cut short or grown after its length was taken.
class MisreportedSource final : public ByteSource {
 public:
  MisreportedSource(std::span<const std::uint8_t> bytes, std::uint64_t length,
                    std::string name = "memory")
      : bytes_(bytes, std::move(name)), length_(length) {}
  void Seek(std::uint64_t offset) override { bytes_.Seek(offset); }
  std::size_t Read(std::span<std::uint8_t> buffer) override { return bytes_.Read(buffer); }
  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) override {
    return bytes_.ReadAt(offset, buffer);
  }
  bool AtEnd() const override { return bytes_.AtEnd(); }
  std::uint64_t Length() const override { return length_; }
  const std::string& name() const override { return bytes_.name(); }

 private:
  MemorySource bytes_;
  std::uint64_t length_;
};

// Damage of one of four kinds, chosen by `mutation` % 4 and placed by
// `random`: a bit of the data part flipped, a byte of the node records
// changed, the archive cut short within its data part, or another count of
// bits in the last byte.
inline std::vector<std::uint8_t> DamagedCopy(const std::vector<std::uint8_t>& archive, int mutation,
                                             Random& random) {
  const std::size_t records_end = 6 + 8 * std::size_t(archive[4] << 8 | archive[5]);
  std::vector<std::uint8_t> damaged = archive;
  switch (mutation % 4) {
    case 0:
      damaged[records_end + random.Below(damaged.size() - records_end)] ^=
          std::uint8_t(1u << random.Below(8));
      break;
    case 1:
      damaged[6 + random.Below(records_end - 6)] = std::uint8_t(random.Below(256));
      break;
    case 2:
      damaged.resize(records_end + random.Below(damaged.size() - records_end));
      break;
    default:
      damaged[3] = std::uint8_t(random.Below(10));
  }
  return damaged;
}

}  // namespace vorsel::codec::fixtures
