// vorsel_bench: times our codec against zlib's Huffman-only deflate on a
// corpus made in memory, and prints one table row per corpus file.
//
//   vorsel_bench [--size-mb N] [--repeat N] [--only NAME]
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <exception>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "codec_peer.h"
#include "corpus.h"
#include "entropy_bound.h"
#include "timing.h"
#include "zlib_peer.h"

namespace vorsel::bench {
namespace {

constexpr double kBytesPerMb = 1e6;
// zlib counts the bytes of one call in 32 bits, so a file must stay below 4 GiB.
constexpr int kMaxSizeMb = 4000;

struct Options {
  int size_mb = 100;
  int repeat = 5;
  std::optional<std::string> only;
};

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

int ParseCount(std::string_view option, std::string_view text, int max) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > max) {
    throw UsageError(std::string(option) + " needs a whole number from 1 to " +
                     std::to_string(max) + ", not \"" + std::string(text) + "\"");
  }
  return value;
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (i + 1 == argc) throw UsageError("unknown option or missing value: " + std::string(option));
    const std::string_view value = argv[++i];
    if (option == "--size-mb") {
      options.size_mb = ParseCount(option, value, kMaxSizeMb);
    } else if (option == "--repeat") {
      options.repeat = ParseCount(option, value, 1000);
    } else if (option == "--only") {
      options.only = std::string(value);
    } else {
      throw UsageError("unknown option: " + std::string(option));
    }
  }
  return options;
}

std::string CpuModel() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    if (line.starts_with("model name")) {
      const std::size_t colon = line.find(':');
      if (colon != std::string::npos) return line.substr(line.find_first_not_of(' ', colon + 1));
    }
  }
  return "unknown (no model name in /proc/cpuinfo)";
}

std::string UtcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &parts);
  return text;
}

// One coder under test: how much room its output needs and its two passes.
struct Peer {
  std::string_view name;
  std::function<std::size_t(std::size_t)> capacity;
  std::function<std::size_t(std::span<const std::uint8_t>, std::span<std::uint8_t>)> compress;
  std::function<std::size_t(std::span<const std::uint8_t>, std::span<std::uint8_t>)> decompress;
};

struct Measurement {
  double compress_seconds = 0;
  double decompress_seconds = 0;
  std::size_t archive_size = 0;
};

void CheckRestored(std::string_view file, std::string_view peer,
                   std::span<const std::uint8_t> input, std::span<const std::uint8_t> restored) {
  if (restored.size() != input.size()) {
    throw std::runtime_error(std::string(file) + ": " + std::string(peer) + " restored " +
                             std::to_string(restored.size()) + " bytes of " +
                             std::to_string(input.size()));
  }
  const auto mismatch = std::mismatch(input.begin(), input.end(), restored.begin());
  if (mismatch.first != input.end()) {
    throw std::runtime_error(std::string(file) + ": " + std::string(peer) +
                             " restored a different byte at offset " +
                             std::to_string(mismatch.first - input.begin()));
  }
}

// Runs `peer` `repeat` times over the same input, checking every round trip.
Measurement Measure(const Peer& peer, std::string_view file, std::span<const std::uint8_t> input,
                    std::vector<std::uint8_t>& restored, int repeat) {
  // Both buffers are written once before the first timing, so that no run
  // pays for the first touch of their pages.
  std::vector<std::uint8_t> archive(peer.capacity(input.size()));
  std::vector<double> compress_seconds;
  std::vector<double> decompress_seconds;
  Measurement result;
  for (int run = 0; run < repeat; ++run) {
    compress_seconds.push_back(
        SecondsOf([&] { result.archive_size = peer.compress(input, archive); }));
    // The complement of the input, so that any byte the decoder skips shows.
    std::transform(input.begin(), input.end(), restored.begin(),
                   [](std::uint8_t byte) { return static_cast<std::uint8_t>(~byte); });
    std::size_t restored_size = 0;
    const std::span<const std::uint8_t> stored(archive.data(), result.archive_size);
    decompress_seconds.push_back(
        SecondsOf([&] { restored_size = peer.decompress(stored, restored); }));
    CheckRestored(file, peer.name, input, {restored.data(), restored_size});
  }
  result.compress_seconds = Median(compress_seconds);
  result.decompress_seconds = Median(decompress_seconds);
  return result;
}

void PrintHeader(const Options& options) {
  std::printf("Vorsel static Huffman codec against zlib %s Huffman-only raw deflate\n",
              zlibVersion());
  std::printf("CPU:  %s\n", CpuModel().c_str());
  std::printf("Date: %s\n", UtcNow().c_str());
  std::printf(
      "Median of %d runs in one process on the same data; MB = 10^6 bytes; speeds are MB of\n"
      "original data per second; bound = order-0 entropy of the file in bytes.\n\n",
      options.repeat);
  std::printf("%-9s %8s | %-24s | %-24s | %s\n", "", "", "compress MB/s", "decompress MB/s",
              "size in bytes");
  std::printf("%-9s %8s | %7s %7s %8s | %7s %7s %8s | %10s %10s %10s %10s\n", "file", "MB", "ours",
              "zlib", "ours/zl", "ours", "zlib", "ours/zl", "ours", "zlib", "bound", "ours/bnd");
}

void PrintRow(std::string_view file, std::span<const std::uint8_t> input, const Measurement& ours,
              const Measurement& zlib) {
  const double megabytes = static_cast<double>(input.size()) / kBytesPerMb;
  const double ours_compress = megabytes / ours.compress_seconds;
  const double zlib_compress = megabytes / zlib.compress_seconds;
  const double ours_decompress = megabytes / ours.decompress_seconds;
  const double zlib_decompress = megabytes / zlib.decompress_seconds;
  const double bound = EntropyBoundBytes(input);
  std::printf("%-9.*s %8.1f | %7.1f %7.1f %8.2f | %7.1f %7.1f %8.2f | %10zu %10zu %10.0f %10.4f\n",
              static_cast<int>(file.size()), file.data(), megabytes, ours_compress, zlib_compress,
              ours_compress / zlib_compress, ours_decompress, zlib_decompress,
              ours_decompress / zlib_decompress, ours.archive_size, zlib.archive_size, bound,
              static_cast<double>(ours.archive_size) / bound);
  std::fflush(stdout);
}

std::vector<CorpusFile> SelectFiles(const Options& options) {
  std::vector<CorpusFile> files =
      BenchmarkCorpus(static_cast<std::size_t>(options.size_mb) * 1'000'000);
  if (!options.only) return files;
  std::string names;
  for (const CorpusFile& file : files) {
    if (file.name == *options.only) return {file};
    names += " " + file.name;
  }
  throw UsageError("--only names no corpus file: \"" + *options.only + "\"; there are" + names);
}

int Run(const Options& options) {
  const std::vector<CorpusFile> files = SelectFiles(options);
  const Peer ours{"our codec", CodecArchiveCapacity, CodecCompress, CodecDecompress};
  const Peer zlib{"zlib", ZlibArchiveCapacity, ZlibCompress, ZlibDecompress};
  PrintHeader(options);
  for (const CorpusFile& file : files) {
    std::fprintf(stderr, "making %s...\n", file.name.c_str());
    const std::vector<std::uint8_t> input = file.make();
    std::vector<std::uint8_t> restored(input.size());
    const Measurement our_result = Measure(ours, file.name, input, restored, options.repeat);
    const Measurement zlib_result = Measure(zlib, file.name, input, restored, options.repeat);
    PrintRow(file.name, input, our_result, zlib_result);
  }
  return 0;
}

}  // namespace
}  // namespace vorsel::bench

int main(int argc, char** argv) {
  try {
    return vorsel::bench::Run(vorsel::bench::ParseOptions(argc, argv));
  } catch (const vorsel::bench::UsageError& error) {
    std::fprintf(stderr,
                 "vorsel_bench: %s\nusage: vorsel_bench [--size-mb N] [--repeat N] [--only NAME]\n",
                 error.what());
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vorsel_bench: %s\n", error.what());
    return 1;
  }
}
