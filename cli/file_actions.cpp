#include "cli/file_actions.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "cli/code_report.h"
#include "cli/counting_sink.h"
#include "cli/interrupt.h"
#include "cli/output_name.h"
#include "cli/platform/standard_streams.h"
#include "cli/report_format.h"
#include "codec/archive_reader.h"
#include "codec/codec.h"
#include "codec/codec_error.h"
#include "codec/target_file.h"

namespace vorsel::cli {
namespace {

constexpr const char* kStdoutName = "stdout";

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

int FileActions::RunAll() {
  for (const std::string& file : options_.files) {
    if (InterruptSignal() != 0) break;
    RunOne(file);
  }
  if (options_.mode == Mode::kList && std::fflush(stdout) != 0)
    Fail(std::string(kStdoutName) + ": write error: " + std::strerror(errno));
  return status_;
}

void FileActions::RunOne(const std::string& file) {
  try {
    switch (options_.mode) {
      case Mode::kCompress:
        Compress(file);
        break;
      case Mode::kDecompress:
        Decompress(file);
        break;
      case Mode::kTest:
        Test(file);
        break;
      case Mode::kList:
        List(file);
        break;
      case Mode::kCodes:
        ReportCodes(file, options_.archives, options_.csv, progress_, ProgressReport());
        break;
    }
  } catch (const codec::CodecError& error) {
    progress_.Erase();
    // An interrupt ends the process by its signal, which says enough.
    if (error.kind() == codec::ErrorKind::kCancelled) {
      status_ = 1;
      return;
    }
    Fail(error.what());
  }
}

void FileActions::Compress(const std::string& file) {
  std::optional<std::string> target;
  if (!WritesToStdout(file)) {
    target = options_.output_path.value_or(CompressedName(file));
  } else if (!options_.force && IsTerminal(StandardStream::kOutput)) {
    Fail(std::string(IsStdin(file) ? kStdinName : file) +
         ": compressed data not written to a terminal; use -f to force");
    return;
  }
  InputFile input(file);
  if (target && !MayWrite(file, *target)) return;
  Convert(input, target, true);
}

void FileActions::Decompress(const std::string& file) {
  std::optional<std::string> target;
  if (!WritesToStdout(file)) {
    target = options_.output_path ? options_.output_path : RestoredName(file);
    if (!target) {
      Fail(file + ": unknown suffix -- ignored");
      return;
    }
  }
  InputFile input(file);
  if (target && !MayWrite(file, *target)) return;
  Convert(input, target, false);
}

void FileActions::Test(const std::string& file) {
  InputFile input(file);
  progress_.Start(input.name());
  CountingSink nowhere;
  codec::Decompress(input.source(), nowhere, ProgressReport());
  progress_.Erase();
  if (options_.verbose) std::fprintf(stderr, "%s: OK\n", input.name().c_str());
}

void FileActions::List(const std::string& file) {
  InputFile input(file);
  progress_.Start(input.name());
  const codec::DecoderTree tree = codec::ReadNodeTable(input.source());
  // The format stores no length: the restored size is known only by decoding.
  CountingSink restored;
  codec::DecodeDataPart(tree, input.source(), restored, ProgressReport());
  progress_.Erase();
  if (!list_header_shown_) {
    std::printf("%s\n", ListHeader().c_str());
    list_header_shown_ = true;
  }
  // A tree of L leaves has 2L - 1 nodes.
  const int byte_values = (tree.NodeCount + 1) / 2;
  std::printf(
      "%s\n",
      ListRow(input.source().Length(), byte_values, restored.count(), input.name()).c_str());
}

void FileActions::Convert(InputFile& input, const std::optional<std::string>& target,
                          bool compressing) {
  const auto run = compressing ? codec::Compress : codec::Decompress;
  const auto started = std::chrono::steady_clock::now();
  progress_.Start(input.name());
  codec::RunResult result;
  if (target) {
    codec::TargetFile output(*target);
    result = run(input.source(), output, ProgressReport(), codec::kEveryCore);
    output.Commit();
  } else {
    codec::DescriptorSink output(STDOUT_FILENO, kStdoutName);
    result = run(input.source(), output, ProgressReport(), codec::kEveryCore);
  }
  progress_.Erase();
  if (!options_.verbose) return;
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
  std::fprintf(
      stderr, "%s\n",
      StatisticsLine(input.name(), result.bytes_in, result.bytes_out, compressing, elapsed.count())
          .c_str());
}

bool FileActions::MayWrite(const std::string& file, const std::string& target) {
  struct stat target_info {};
  if (::lstat(target.c_str(), &target_info) != 0) return true;
  struct stat source_info {};
  const int read_source =
      IsStdin(file) ? ::fstat(STDIN_FILENO, &source_info) : ::stat(file.c_str(), &source_info);
  // Compare what the target name leads to, not a link on the way.
  if (read_source == 0 && ::stat(target.c_str(), &target_info) == 0 &&
      SameFile(source_info, target_info)) {
    Fail(target + ": is the input file itself; not replaced");
    return false;
  }
  if (options_.force) return true;
  Fail(target + ": already exists; use -f to replace it");
  return false;
}

bool FileActions::WritesToStdout(const std::string& file) const {
  return options_.to_stdout || (IsStdin(file) && !options_.output_path);
}

codec::Progress FileActions::ProgressReport() {
  return [this](std::uint64_t done, std::uint64_t total) {
    progress_.Update(done, total);
    return InterruptSignal() == 0;
  };
}

void FileActions::Fail(const std::string& message) {
  std::fprintf(stderr, "huf: %s\n", message.c_str());
  status_ = 1;
}

}  // namespace vorsel::cli
