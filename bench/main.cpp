// vorsel_bench: times our codec at several thread counts against huff0
// (libzstd's Huffman coder, four streams), zlib's Huffman-only deflate and
// libzstd level 1 on a corpus made in memory, both buffer to buffer and as
// whole runs of huf, vorsel_huff0_file and zstd from file to file, and
// against memcpy on one thread and on every core in memory; it prints one
// table row per coder and thread count. The contenders take turns
// round by round; the figures are medians.
//
//   vorsel_bench [--size-mb N] [--repeat N] [--only NAME] [--threads 1,2,all]
//                [--no-programs]
#include <stdlib.h>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "codec/thread_count.h"
#include "codec_peer.h"
#include "corpus.h"
#include "entropy_bound.h"
#include "huff0_peer.h"
#include "memory_copy.h"
#include "program_runs.h"
#include "timing.h"
#include "zlib_peer.h"
#include "zstd_peer.h"

namespace vorsel::bench {
namespace {

// The same decimal unit that `--size-mb` counts in: 100 MB asks the corpus for 100,000,000 bytes.
// At the limit below, 4000 MB is 4,000,000,000 bytes, under 2^32 = 4,294,967,296.
constexpr double kBytesPerMb = 1e6;
// zlib counts the bytes of one call in 32 bits, so a file must stay below 4 GiB.
constexpr int kMaxSizeMb = 4000;

// Defaults that ParseOptions overwrites one option at a time. `only` left empty selects the whole
// corpus. `threads` must keep at least one entry, because Run takes the first contender to be one
// of ours.
struct Options {
  int size_mb = 100;
  int repeat = 5;
  std::optional<std::string> only;
  // Our thread counts to measure; 0 is every online core.
  std::vector<unsigned> threads = {1, 2, 4, 8, codec::kEveryCore};
  // Whole runs of huf, vorsel_huff0_file and zstd beside the in-memory figures.
  bool programs = true;
};

// Marks a mistake on the command line, so that main can answer with the usage text and status 2
// instead of the status 1 of a failed run.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Accepts a number only when it fills the whole text: "12x" stops from_chars before the end, ""
// and values too large for int give an error code, and 0 or "-5" fall below 1. Zero is refused, so
// "all" is the only way to ask for every core.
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
    if (option == "--no-programs") {
      options.programs = false;
      continue;
    }
    // From here on every option takes a value, so a last argument without one ends here, whether
    // its name is known or not.
    if (i + 1 == argc) throw UsageError("unknown option or missing value: " + std::string(option));
    const std::string_view value = argv[++i];
    if (option == "--size-mb") {
      options.size_mb = ParseCount(option, value, kMaxSizeMb);
    } else if (option == "--repeat") {
      options.repeat = ParseCount(option, value, 1000);
    } else if (option == "--only") {
      options.only = std::string(value);
    } else if (option == "--threads") {
      // The list given replaces the defaults. For "1,2,all" `at` goes 0, 2, 4 and then 8, past the
      // length of 7, which ends the loop. The test is <= so that an empty item is still parsed and
      // refused: "1,2," reaches at = 4 with an empty count, and an empty list fails on its first
      // pass.
      options.threads.clear();
      for (std::size_t at = 0; at <= value.size();) {
        const std::size_t comma = std::min(value.find(',', at), value.size());
        const std::string_view count = value.substr(at, comma - at);
        options.threads.push_back(count == "all"
                                      ? codec::kEveryCore
                                      : static_cast<unsigned>(ParseCount(option, count, 1024)));
        at = comma + 1;
      }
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
    // The first match is enough: the file repeats the line for each logical processor.
    if (line.starts_with("model name")) {
      const std::size_t colon = line.find(':');
      if (colon != std::string::npos) return line.substr(line.find_first_not_of(' ', colon + 1));
    }
  }
  return "unknown (no model name in /proc/cpuinfo)";
}

// The system's load averages over 1, 5 and 15 minutes, as /proc/loadavg
// gives them: how busy the shared machine was around the figures.
std::string LoadAverages() {
  std::ifstream loadavg("/proc/loadavg");
  std::string one, five, fifteen;
  // A file that cannot be opened fails the first extraction, and the failure carries through the
  // chain, so one test covers both opening and reading.
  if (!(loadavg >> one >> five >> fifteen)) return "unknown (no /proc/loadavg)";
  return one + " " + five + " " + fifteen;
}

std::string UtcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  // The text takes 20 characters and a terminating null, which fit the 32 bytes.
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &parts);
  return text;
}

// One coder under test: how much room its output needs and its two passes.
struct Peer {
  std::string name;
  std::string threads;  // as the table shows it
  // Maps the input size to the archive room. MeasureInRounds asks every coder and allocates the
  // largest answer once.
  std::function<std::size_t(std::size_t)> capacity;
  // Both passes read the first span, write into the second and return the bytes written. That
  // return value sets the archive size in the table and the length that CheckRestored compares.
  std::function<std::size_t(std::span<const std::uint8_t>, std::span<std::uint8_t>)> compress;
  std::function<std::size_t(std::span<const std::uint8_t>, std::span<std::uint8_t>)> decompress;
};

// What one table row needs, times as medians. Contender::Result fills it by position, so a field
// added or moved here must be added or moved there as well.
struct Measurement {
  double compress_seconds = 0;
  double decompress_seconds = 0;
  std::size_t archive_size = 0;
  // Whole program runs, file to file; 0 when not measured.
  double program_compress_seconds = 0;
  double program_decompress_seconds = 0;
};

void CheckRestored(std::string_view file, std::string_view peer,
                   std::span<const std::uint8_t> input, std::span<const std::uint8_t> restored) {
  // The lengths must be compared first: std::mismatch below gets no end for `restored` and would
  // read past it if it were shorter than the input.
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

// A coder under test with its timings so far.
struct Contender {
  explicit Contender(Peer coder) : peer(std::move(coder)) {}

  Peer peer;
  // Whole program runs, compressing and restoring, and the file the
  // restoring run writes; empty when not measured.
  std::vector<std::string> compress_program;
  std::vector<std::string> decompress_program;
  std::string restored_file;
  std::vector<double> compress_seconds;
  std::vector<double> decompress_seconds;
  std::vector<double> program_compress_seconds;
  std::vector<double> program_decompress_seconds;
  std::size_t archive_size = 0;

  Measurement Result() const {
    // A coder without program runs has no samples, and Median must not be given an empty vector.
    // The 0 put in its place is what Speed prints as "-".
    const auto median = [](const std::vector<double>& samples) {
      return samples.empty() ? 0.0 : Median(samples);
    };
    return {median(compress_seconds), median(decompress_seconds), archive_size,
            median(program_compress_seconds), median(program_decompress_seconds)};
  }
};

// One round trip of `contender` over `input` through `archive`, timed and
// checked.
void MeasureOnce(Contender& contender, std::string_view file, std::span<const std::uint8_t> input,
                 std::vector<std::uint8_t>& archive, std::vector<std::uint8_t>& restored) {
  const Peer& peer = contender.peer;
  contender.compress_seconds.push_back(
      SecondsOf([&] { contender.archive_size = peer.compress(input, archive); }));
  // The complement of the input, so that any byte the decoder skips shows.
  std::transform(input.begin(), input.end(), restored.begin(),
                 [](std::uint8_t byte) { return static_cast<std::uint8_t>(~byte); });
  // Set inside the timed call but used after it, so that the comparison with the input stays out
  // of the decoder's time.
  std::size_t restored_size = 0;
  // The shared archive buffer is sized for the neediest coder and may hold a previous coder's
  // bytes further on, so the decoder gets only the part just written.
  const std::span<const std::uint8_t> stored(archive.data(), contender.archive_size);
  contender.decompress_seconds.push_back(
      SecondsOf([&] { restored_size = peer.decompress(stored, restored); }));
  CheckRestored(file, peer.name, input, {restored.data(), restored_size});
}

// Runs every contender `repeat` times, round by round, so that a change in
// the machine's load meets all of them alike.
void MeasureInRounds(std::vector<Contender>& contenders, std::string_view file,
                     std::span<const std::uint8_t> input, std::vector<std::uint8_t>& restored,
                     int repeat) {
  // One buffer serves all contenders, so its size is the largest capacity any of them asks for at
  // this input length.
  std::size_t capacity = 0;
  for (const Contender& contender : contenders)
    capacity = std::max(capacity, contender.peer.capacity(input.size()));
  // Written once before the first timing, so that no run pays for the
  // first touch of its pages.
  std::vector<std::uint8_t> archive(capacity);
  for (int round = 0; round < repeat; ++round) {
    for (Contender& contender : contenders) MeasureOnce(contender, file, input, archive, restored);
    // Program runs follow the in-memory passes of the same round. For each contender the
    // compressing run must come first, since the restoring run reads the archive file it leaves.
    // zlib has no program here and is skipped.
    for (Contender& contender : contenders) {
      if (contender.compress_program.empty()) continue;
      contender.program_compress_seconds.push_back(SecondsOfProgram(contender.compress_program));
      contender.program_decompress_seconds.push_back(
          SecondsOfProgram(contender.decompress_program));
    }
  }
}

void PrintHeader(const Options& options) {
  std::printf(
      "Vorsel static Huffman codec against huff0 (libzstd's Huffman coder, 4 streams on\n"
      "128 KiB blocks), zlib %s Huffman-only raw deflate and libzstd %s\n",
      zlibVersion(), ZSTD_versionString());
  std::printf("CPU:  %s, %u online cores\n", CpuModel().c_str(),
              codec::ResolveThreadCount(codec::kEveryCore));
  std::printf("Date: %s, load average %s\n", UtcNow().c_str(), LoadAverages().c_str());
  std::printf(
      "Median of %d rounds in one process on the same data, each round running every coder\n"
      "in turn; MB = 10^6 bytes; speeds are MB of\n"
      "original data per second. \"memory\": buffer to buffer; \"program\": a whole run of huf,\n"
      "vorsel_huff0_file or zstd, file to file; huf and vorsel_huff0_file flush their output\n"
      "to disk, zstd does not. x1 = our speed over our own 1-thread speed in this run.\n"
      "The order-0 bound is the entropy of the file's byte counts, the floor of any one-table\n"
      "byte coder.\n\n",
      options.repeat);
  std::printf("%-9s %6s %-12s %4s | %-33s | %-33s | %10s\n", "", "", "", "", "memory MB/s",
              "program MB/s", "archive");
  // These column widths must stay equal to those in PrintRow's format, or the headings drift away
  // from the figures.
  std::printf("%-9s %6s %-12s %4s | %8s %6s %8s %6s | %8s %6s %8s %6s | %10s\n", "file", "MB",
              "coder", "thr", "compress", "x1", "restore", "x1", "compress", "x1", "restore", "x1",
              "bytes");
}

// Megabytes of original data per second, whichever direction was timed: 100 MB in 0.25 s prints
// "400.0". The check for 0 keeps an unmeasured time from becoming a division by zero.
std::string Speed(double megabytes, double seconds) {
  if (seconds <= 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", megabytes / seconds);
  return text;
}

// How many times faster than the baseline: a baseline of 2 s against 0.5 s prints "4.00". If
// either time was not measured, the cell stays blank.
std::string Ratio(double seconds, double baseline) {
  if (seconds <= 0 || baseline <= 0) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", baseline / seconds);
  return text;
}

void PrintRow(std::string_view file, double megabytes, const Peer& peer, const Measurement& m,
              const Measurement* baseline) {
  // The member pointer picks the same figure from the baseline as the one being printed, so
  // restoring is compared with restoring and programs with programs. Without a baseline the x1
  // cells are blank.
  const auto ratio = [&](double seconds, double Measurement::*field) {
    return baseline ? Ratio(seconds, baseline->*field) : std::string();
  };
  // A string_view need not end in a null, so the name is printed with its length as the precision.
  std::printf("%-9.*s %6.1f %-12s %4s | %8s %6s %8s %6s | %8s %6s %8s %6s | %10zu\n",
              static_cast<int>(file.size()), file.data(), megabytes, peer.name.c_str(),
              peer.threads.c_str(), Speed(megabytes, m.compress_seconds).c_str(),
              ratio(m.compress_seconds, &Measurement::compress_seconds).c_str(),
              Speed(megabytes, m.decompress_seconds).c_str(),
              ratio(m.decompress_seconds, &Measurement::decompress_seconds).c_str(),
              Speed(megabytes, m.program_compress_seconds).c_str(),
              ratio(m.program_compress_seconds, &Measurement::program_compress_seconds).c_str(),
              Speed(megabytes, m.program_decompress_seconds).c_str(),
              ratio(m.program_decompress_seconds, &Measurement::program_decompress_seconds).c_str(),
              m.archive_size);
  // Each row appears as soon as it is ready, even when standard output goes to a pipe or a file
  // and would otherwise be buffered.
  std::fflush(stdout);
}

std::vector<CorpusFile> SelectFiles(const Options& options) {
  // The cast comes before the multiplication because 4000 * 1,000,000 does not fit a 32-bit int.
  std::vector<CorpusFile> files =
      BenchmarkCorpus(static_cast<std::size_t>(options.size_mb) * 1'000'000);
  if (!options.only) return files;
  std::string names;
  for (const CorpusFile& file : files) {
    if (file.name == *options.only) return {file};
    // Collected as the search goes on, so that a name matching nothing is answered with the full
    // list of valid ones.
    names += " " + file.name;
  }
  throw UsageError("--only names no corpus file: \"" + *options.only + "\"; there are" + names);
}

// A folder for the files that the program runs read, removed at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base ? base : "/tmp") + "/vorsel-bench.XXXXXX";
    // mkdtemp replaces the X's in place, so `pattern` holds the real folder name afterwards. When
    // it fails, the constructor throws and the destructor does not run, so nothing is removed.
    if (::mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("cannot make a folder in " + pattern);
    path_ = pattern;
  }
  ~ScratchFolder() { std::filesystem::remove_all(path_); }
  // A copy would remove the same folder a second time, possibly while the first owner still uses
  // it.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Stream errors stick, so this one test covers opening, writing and flushing. The flush has to
  // be explicit because the destructor would drop a late error silently.
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

// Checks the file that `contender`'s last restoring run wrote against
// `input`, read into `restored` (as long as the input).
void CheckRestoredFile(const Contender& contender, std::string_view file,
                       std::span<const std::uint8_t> input, std::vector<std::uint8_t>& restored) {
  const std::string peer = contender.peer.name + " program";
  std::ifstream in(contender.restored_file, std::ios::binary);
  in.read(reinterpret_cast<char*>(restored.data()), static_cast<std::streamsize>(restored.size()));
  // A short or missing file leaves gcount below the input's length, and CheckRestored reports it.
  // A file that is too long fills the buffer exactly, and only the peek below finds the extra
  // byte.
  const auto size = static_cast<std::size_t>(in.gcount());
  if (in.peek() != std::ifstream::traits_type::eof())
    throw std::runtime_error(std::string(file) + ": " + peer + " restored more than " +
                             std::to_string(input.size()) + " bytes");
  CheckRestored(file, peer, input, {restored.data(), size});
}

// Run also finds its baselines by comparing this text, so "1" and "all" are more than display
// strings.
std::string ThreadsText(unsigned threads) {
  return threads == codec::kEveryCore ? "all" : std::to_string(threads);
}

int Run(const Options& options) {
  const std::vector<CorpusFile> files = SelectFiles(options);
  const unsigned cores = codec::ResolveThreadCount(codec::kEveryCore);
  const std::string huf = ProgramFolder() + "/huf";
  const std::string huff0_program = ProgramFolder() + "/vorsel_huff0_file";
  const std::optional<ScratchFolder> scratch =
      options.programs ? std::make_optional<ScratchFolder>() : std::nullopt;
  PrintHeader(options);
  for (const CorpusFile& file : files) {
    std::fprintf(stderr, "making %s...\n", file.name.c_str());
    const std::vector<std::uint8_t> input = file.make();
    std::vector<std::uint8_t> restored(input.size());
    const double megabytes = static_cast<double>(input.size()) / kBytesPerMb;
    std::string path;
    if (scratch) {
      path = (scratch->path() / file.name).string();
      WriteFile(path, input);
    }
    std::vector<Contender> contenders;
    for (const unsigned threads : options.threads) {
      Contender ours(
          Peer{"huf", ThreadsText(threads), CodecArchiveCapacity,
               [threads](auto in, auto out) { return CodecCompress(in, out, threads); },
               [threads](auto in, auto out) { return CodecDecompress(in, out, threads); }});
      if (scratch) {
        const std::string count = std::to_string(threads);
        // Beside the source, as a user runs it; the restored file gets a
        // name of its own for each thread count, so that the source stays
        // as it was made and each run's output is checked.
        ours.compress_program = {huf, "-f", "-q", "-T", count, path};
        ours.restored_file = path + ".T" + count + ".restored";
        ours.decompress_program = {
            huf, "-d", "-f", "-q", "-T", count, "-o", ours.restored_file, path + ".HUF"};
      }
      contenders.push_back(std::move(ours));
    }
    const std::size_t huff0 = contenders.size();
    Contender huff0_contender(
        Peer{"huff0-4x", "1", Huff0ArchiveCapacity, Huff0Compress, Huff0Decompress});
    if (scratch) {
      huff0_contender.compress_program = {huff0_program, "-c", path, path + ".h0"};
      huff0_contender.restored_file = path + ".h0.restored";
      huff0_contender.decompress_program = {huff0_program, "-d", path + ".h0",
                                            huff0_contender.restored_file};
    }
    contenders.push_back(std::move(huff0_contender));
    contenders.emplace_back(
        Peer{"zlib-huffman", "1", ZlibArchiveCapacity, ZlibCompress, ZlibDecompress});
    Contender zstd(Peer{"zstd-1", ThreadsText(codec::kEveryCore), ZstdArchiveCapacity,
                        [cores](auto in, auto out) { return ZstdCompress(in, out, cores); },
                        ZstdDecompress});
    if (scratch) {
      zstd.compress_program = {"zstd", "-1", "-T0", "-q", "-f", path, "-o", path + ".zst"};
      zstd.restored_file = path + ".zst.restored";
      zstd.decompress_program = {"zstd", "-d", "-q", "-f", path + ".zst", "-o", zstd.restored_file};
    }
    contenders.push_back(std::move(zstd));
    // Our restore on every core into a sink that only appends, as files
    // and pipes do, beside the same restore into a buffer above.
    const std::size_t appending = contenders.size();
    contenders.emplace_back(Peer{
        "huf-append", ThreadsText(codec::kEveryCore), CodecArchiveCapacity,
        [](auto in, auto out) { return CodecCompress(in, out, codec::kEveryCore); },
        [](auto in, auto out) { return CodecDecompressAppending(in, out, codec::kEveryCore); }});
    // The memory's speed on one thread and on every core: both passes copy
    // the input into the buffers that the coders write.
    const std::size_t copy_on_one = contenders.size();
    for (const unsigned threads : {1u, cores}) {
      contenders.emplace_back(Peer{
          "memcpy", threads == cores ? ThreadsText(codec::kEveryCore) : std::to_string(threads),
          [](std::size_t size) { return size; },
          [threads](auto in, auto out) { return CopyInSlices(in, out, threads); },
          [threads](auto in, auto out) { return CopyInSlices(in, out, threads); }});
    }
    MeasureInRounds(contenders, file.name, input, restored, options.repeat);
    if (scratch) {
      for (const Contender& contender : contenders) {
        if (!contender.restored_file.empty())
          CheckRestoredFile(contender, file.name, input, restored);
      }
      for (const auto& entry : std::filesystem::directory_iterator(scratch->path()))
        std::filesystem::remove(entry.path());
    }

    std::optional<Measurement> one_thread;
    std::optional<Measurement> every_core;
    // Ours on the last thread count before every core, to show whether the
    // cores past it still pay.
    std::optional<Measurement> fewer_threads;
    std::string fewer_threads_text;
    for (std::size_t c = 0; c < contenders.size(); ++c) {
      const Measurement result = contenders[c].Result();
      const bool ours = c < huff0;
      if (ours && contenders[c].peer.threads == "1") one_thread = result;
      if (ours && contenders[c].peer.threads == ThreadsText(codec::kEveryCore)) {
        every_core = result;
      } else if (ours && !every_core) {
        fewer_threads = result;
        fewer_threads_text = contenders[c].peer.threads;
      }
      PrintRow(file.name, megabytes, contenders[c].peer, result,
               ours && one_thread ? &*one_thread : nullptr);
    }
    if (one_thread) {
      const Measurement peer = contenders[huff0].Result();
      std::printf("%-9s %6s %-12s %4s   huf on 1 thread / huff0-4x: compress %.2f, restore %.2f\n",
                  "", "", "", "", peer.compress_seconds / one_thread->compress_seconds,
                  peer.decompress_seconds / one_thread->decompress_seconds);
    }
    // huf as a user runs it, with its default thread count, against the
    // whole huff0 program: both file to file with the flush.
    if (every_core && scratch) {
      const Measurement peer = contenders[huff0].Result();
      std::printf(
          "%-9s %6s %-12s %4s   huf by default / vorsel_huff0_file, file to file: compress %.2f, "
          "restore %.2f\n",
          "", "", "", "", peer.program_compress_seconds / every_core->program_compress_seconds,
          peer.program_decompress_seconds / every_core->program_decompress_seconds);
    }
    if (every_core) {
      const Measurement copy = contenders[copy_on_one + 1].Result();
      std::printf(
          "%-9s %6s %-12s %4s   huf on all cores / memcpy on all cores: compress %.2f, "
          "restore %.2f; into an append-only sink / into a buffer: restore %.2f\n",
          "", "", "", "", copy.compress_seconds / every_core->compress_seconds,
          copy.decompress_seconds / every_core->decompress_seconds,
          every_core->decompress_seconds / contenders[appending].Result().decompress_seconds);
      if (fewer_threads && fewer_threads_text != "1") {
        std::printf(
            "%-9s %6s %-12s %4s   huf on all cores / on %s threads: compress %.2f, "
            "restore %.2f\n",
            "", "", "", "", fewer_threads_text.c_str(),
            fewer_threads->compress_seconds / every_core->compress_seconds,
            fewer_threads->decompress_seconds / every_core->decompress_seconds);
      }
    }
    const std::size_t archive_size_of_ours = contenders.front().archive_size;
    const double bound = EntropyBoundBytes(input);
    std::printf("%-9s %6s %-12s %4s   order-0 bound %.0f bytes; huf archive / bound %.4f\n", "", "",
                "", "", bound, static_cast<double>(archive_size_of_ours) / bound);
    // Before the next file's "making" line, which goes to stderr.
    std::fflush(stdout);
  }
  std::printf("\nDone: %s, load average %s\n", UtcNow().c_str(), LoadAverages().c_str());
  return 0;
}

}  // namespace
}  // namespace vorsel::bench

int main(int argc, char** argv) {
  try {
    // Catching here also makes sure the stack unwinds on an error, so that the scratch folder is
    // removed. UsageError must be caught first, since the std::exception handler would match it
    // too.
    return vorsel::bench::Run(vorsel::bench::ParseOptions(argc, argv));
  } catch (const vorsel::bench::UsageError& error) {
    std::fprintf(stderr,
                 "vorsel_bench: %s\nusage: vorsel_bench [--size-mb N] [--repeat N] [--only NAME] "
                 "[--threads 1,2,all] [--no-programs]\n",
                 error.what());
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vorsel_bench: %s\n", error.what());
    return 1;
  }
}
