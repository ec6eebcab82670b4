// Small helpers shared by the codec tests.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "codec/archive_format.h"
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

// The output of a run in a test: appended in memory, or placed by the
// workers into a buffer of `capacity` bytes.
class TestOutput {
 public:
  TestOutput(bool placing, std::size_t capacity)
      : buffer_(placing ? capacity : 0), placed_(buffer_, "buffer") {
    sink_ = placing ? static_cast<ByteSink*>(&placed_) : &appended_;
  }
  ByteSink& sink() { return *sink_; }
  std::vector<std::uint8_t> bytes() const {
    if (sink_ == &appended_) return appended_.bytes();
    return {buffer_.begin(), buffer_.begin() + std::ptrdiff_t(placed_.used())};
  }

 private:
  std::vector<std::uint8_t> buffer_;
  MemorySink appended_;
  BufferSink placed_;
  ByteSink* sink_;
};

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

// An archive of `nodes` (position, left, right) records and `data`, whose
// last byte is whole.
inline std::vector<std::uint8_t> ArchiveOf(const std::vector<std::array<int, 3>>& nodes,
                                           const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> out(kSignature, kSignature + 3);
  for (const int byte : {8, 0, static_cast<int>(nodes.size())})
    out.push_back(static_cast<std::uint8_t>(byte));
  for (const auto& node : nodes) {
    for (const int field : {node[0], node[1], node[2], node[0]}) {
      out.push_back(static_cast<std::uint8_t>((field + kRecordBias) >> 8));
      out.push_back(static_cast<std::uint8_t>((field + kRecordBias) & 0xFF));
    }
  }
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// Data parts whose walks never fall into step for long stretches: chunks
// that start inside a code of a long run are never met and go on the true
// walk, and the rest of the data part with them.
struct OutOfStep {
  const char* name;
  std::vector<std::uint8_t> archive;
  std::vector<std::uint8_t> restored;
};

inline std::vector<OutOfStep> OutOfStepArchives() {
  std::vector<std::uint8_t> runs(3 + 4'000'001 + 4'000'000, 'X');
  std::fill(runs.begin(), runs.begin() + 3, 'Y');
  std::fill(runs.begin() + 3, runs.begin() + 3 + 4'000'001, 'A');
  const std::vector<std::uint8_t> ones(2 << 20, 0xFF);
  std::vector<OutOfStep> cases;
  // 'A' has a 1-bit code and 'X' a 2-bit one, whose run starts at an odd
  // bit: every chunk in it starts between two bits of a code.
  cases.push_back(
      {"a run of a 1-bit code, then an odd-phase run of a 2-bit one", CompressWith(runs, 1), runs});
  // Codes 0, 10, 11 (bit 1 goes left): all ones are the code 11.
  cases.push_back({"codes 0/10/11, all ones", ArchiveOf({{256, 'c', 'b'}, {257, 256, 'a'}}, ones),
                   std::vector<std::uint8_t>(ones.size() * 4, 'c')});
  // Codes 0, 10, 110, 1110, 1111: all ones are the code 1111.
  cases.push_back(
      {"codes 0/10/110/1110/1111, all ones",
       ArchiveOf({{256, 'e', 'd'}, {257, 256, 'c'}, {258, 257, 'b'}, {259, 258, 'a'}}, ones),
       std::vector<std::uint8_t>(ones.size() * 2, 'e')});
  return cases;
}

}  // namespace vorsel::codec::fixtures
