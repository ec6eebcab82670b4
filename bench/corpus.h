// The benchmark's inputs: files made in memory from a fixed seed, so that
// every run on every machine measures the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vorsel::bench {

// One input of the benchmark, made only when it is measured so that a run
// holds a single large file at a time.
struct CorpusFile {
  std::string name;
  std::size_t size = 0;
  std::function<std::vector<std::uint8_t>()> make;
};

// English-like text: words drawn with Zipf-like frequencies, sentences with
// capitals and punctuation, lines broken near 70 characters.
std::vector<std::uint8_t> MakeText(std::size_t size, std::uint64_t seed);
// Executable-like bytes: skewed x86 opcodes, zero and 0xFF padding,
// little-endian small integers, embedded strings.
std::vector<std::uint8_t> MakeExecutable(std::size_t size, std::uint64_t seed);
// The body of an uncompressed 24-bit picture: smooth gradients with noise.
std::vector<std::uint8_t> MakeImage(std::size_t size, std::uint64_t seed);
// Uniform random bytes.
std::vector<std::uint8_t> MakeRandom(std::size_t size, std::uint64_t seed);
// 95 % one byte value, the rest spread over a few rare values.
std::vector<std::uint8_t> MakeSkewed(std::size_t size, std::uint64_t seed);
// A 1024 × 340 24-bit BMP file (about 1 MB) like a photograph: brightness
// in shapes of every size, tints, sensor noise.
std::vector<std::uint8_t> MakePhotoBmp(std::uint64_t seed);
// Bytes laid out as a widget library's shared object: symbol records and
// mangled names, relocations, code, read-only data, unwinding records,
// pointers, in the shares of libQt6Widgets.so.6's sections.
std::vector<std::uint8_t> MakeSharedLibrary(std::size_t size, std::uint64_t seed);

// The benchmark's files: "text", "exe", "image", "random" and "skewed" of
// `large_size` bytes each, then "text-1mb" of 10^6 bytes, "photo-1mb" (a
// BMP of 1 MB) and "widgets-so" (7.5 MB, the size of libQt6Widgets.so.6).
std::vector<CorpusFile> BenchmarkCorpus(std::size_t large_size);

}  // namespace vorsel::bench
