#include "cli/file_actions.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <new>

#include "cli/code_report.h"
#include "cli/copy_error.h"
#include "cli/counting_sink.h"
#include "cli/interrupt.h"
#include "cli/output_name.h"
#include "cli/platform/open_file_limit.h"
#include "cli/platform/standard_streams.h"
#include "cli/report_format.h"
#include "cli/shell_quoted.h"
#include "codec/archive_reader.h"
#include "codec/code_listing.h"
#include "codec/codec.h"
#include "codec/codec_error.h"
#include "codec/target_file.h"

namespace vorsel::cli {
namespace {

constexpr const char* kStdoutName = "stdout";

// The names of standard output that -o takes as "write to standard output"
// rather than as a file to replace.
bool NamesStandardOutput(const std::string& path) {
  return path == "-" || path == "/dev/stdout" || path == "/dev/fd/1" || path == "/proc/self/fd/1";
}

// True when a message may suggest -f: only a regular file is replaced by it.
bool NamesRegularFile(const std::string& path) {
  codec::platform::TemporaryFile place;
  try {
    place = codec::platform::OpenOutputFolder(path);
    const bool regular = codec::platform::InspectTarget(place, path).kind ==
                         codec::platform::TargetKind::kRegularFile;
    codec::platform::DiscardTemporary(place, path);
    return regular;
  } catch (const codec::CodecError&) {
    codec::platform::DiscardTemporary(place, path);
    return false;
  }
}

// Closes a device opened as an output when the run is done with it.
struct DeviceCloser {
  explicit DeviceCloser(codec::platform::NativeFile opened) : device(opened) {}
  ~DeviceCloser() { codec::platform::Close(device); }
  DeviceCloser(const DeviceCloser&) = delete;
  DeviceCloser& operator=(const DeviceCloser&) = delete;
  const codec::platform::NativeFile device;
};

// The modes that read a compressed archive, never typed at a terminal.
bool ReadsAnArchive(Mode mode) {
  return mode == Mode::kDecompress || mode == Mode::kTest || mode == Mode::kList;
}

// An input this large, or a stream, commits its output on its own, and the
// waiting ones before it starts: its flush costs more than the journal's,
// and the outputs before it are not left waiting for as long as it takes.
constexpr std::uint64_t kCommittedAloneFrom = std::uint64_t{4} << 20;

// What a failed output's message adds about a temporary file it leaves.
std::string LeftBehindMessage(const std::string& target, const std::string& left) {
  return target + ": left its unfinished copy " + left +
         ", which the folder no longer lets huf remove; remove it once the folder "
         "may be written: rm -- " +
         ShellQuoted(left);
}

}  // namespace

FileActions::FileActions(const Options& options, ProgressLine& progress, ClosedStreams closed,
                         InterruptHold& hold)
    : options_(options),
      progress_(progress),
      closed_(closed),
      hold_(hold),
      batch_(OutputBatch::ForOpenFileLimit(OpenFileLimit())) {}

int FileActions::RunAll() {
  for (const std::string& file : options_.files) {
    // A signal held since the last commit ends the process here: those
    // outputs are whole, the next one not begun.
    hold_.Release();
    if (InterruptSignal() != 0) break;
    RunOne(file);
  }
  // An interrupt discards the outputs still waiting, as the signal's end
  // does on POSIX; otherwise they are committed with the signals held to
  // the exit.
  if (InterruptSignal() == 0 && !batch_.empty()) CommitBatch();
  if (listed_ > 1)
    std::printf("%s\n", ListTotalsRow(listed_archive_bytes_, listed_restored_bytes_).c_str());
  if (options_.mode == Mode::kList && std::fflush(stdout) != 0)
    Fail(std::string(kStdoutName) + ": write error: " + std::strerror(errno));
  return status_;
}

void FileActions::RunOne(const std::string& file) {
  if (!StreamsOpenFor(file)) return;
  const std::string name = IsStdin(file) ? std::string(kStdinName) : file;
  // A terminal named as FILE is standard input under another name.
  if (!options_.force && options_.mode != Mode::kCompress &&
      (IsStdin(file) ? IsTerminal(StandardStream::kInput) : NamesTerminal(file))) {
    Fail(name + ": " + (ReadsAnArchive(options_.mode) ? "compressed data" : "data") +
         " not read from a terminal; use -f to force");
    return;
  }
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
        ReportCodes(file, options_.archives, options_.codes_form, progress_, ProgressReport());
        break;
    }
  } catch (const codec::CodecError& error) {
    progress_.Erase();
    ReportError(error);
  } catch (const CopyError& error) {
    progress_.Erase();
    Fail(error.what());
  } catch (const std::bad_alloc&) {
    progress_.Erase();
    Fail(name + ": out of memory");
  } catch (const std::exception& error) {
    // std::system_error among them: a thread or a lock the system refused.
    progress_.Erase();
    Fail(name + ": " + error.what());
  } catch (...) {
    progress_.Erase();
    Fail(name + ": unexpected error");
  }
  // After the failure it comes from.
  if (!left_behind_.empty()) {
    Fail(left_behind_);
    left_behind_.clear();
  }
}

void FileActions::ReportError(const codec::CodecError& error) {
  // An interrupt ends the process by its signal, which says enough.
  if (error.kind() == codec::ErrorKind::kCancelled) {
    status_ = 1;
    return;
  }
  if (error.reason() == codec::Reason::kAlreadyExists && NamesRegularFile(error.path())) {
    Fail(std::string(error.what()) + "; use -f to replace it");
    return;
  }
  Fail(error.what());
}

bool FileActions::SettleBatchBefore(const std::string& file) {
  if (batch_.empty() || IsStdin(file)) return true;
  // A FILE that names nothing yet may be a waiting output's name, and one
  // that names a file a waiting output replaces must be read as that output.
  const std::optional<codec::platform::FileIdentity> identity =
      codec::platform::IdentityOfPath(file);
  if (identity && !batch_.Replaces(*identity)) return true;
  CommitBatch();
  hold_.Release();
  return InterruptSignal() == 0;
}

void FileActions::CommitBatch() {
  hold_.Hold();
  for (const OutputBatch::Outcome& outcome : batch_.CommitAll()) {
    if (!outcome.error) {
      if (!outcome.done_line.empty()) std::fprintf(stderr, "%s\n", outcome.done_line.c_str());
      continue;
    }
    ReportError(*outcome.error);
    if (!outcome.left_behind.empty()) Fail(LeftBehindMessage(outcome.target, outcome.left_behind));
  }
}

void FileActions::Compress(const std::string& file) {
  std::optional<std::string> target;
  if (!WritesToStdout(file)) {
    target = options_.output_path.value_or(CompressedName(file));
  } else if (!options_.force && IsTerminal(StandardStream::kOutput)) {
    // Said before a stream is copied for nothing.
    Fail(std::string(IsStdin(file) ? kStdinName : file) +
         ": compressed data not written to a terminal; use -f to force");
    return;
  }
  if (target && !SettleBatchBefore(file)) return;
  InputFile input(file, Passes::kTwo, StreamsFor(file));
  if (target && !MayWrite(input, *target)) return;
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
  if (target && !SettleBatchBefore(file)) return;
  InputFile input(file, Passes::kOne, StreamsFor(file));
  if (target && !MayWrite(input, *target)) return;
  Convert(input, target, false);
}

void FileActions::Test(const std::string& file) {
  InputFile input(file, Passes::kOne);
  progress_.Start(input.name());
  const codec::DecoderTree tree = codec::ReadNodeTable(input.source());
  // A tree that is not whole (a node reached twice, a node with one child)
  // is damage, even where the data happen to walk around it.
  codec::ListTreeCodes(tree, input.source());
  CountingSink nowhere;
  codec::DecodeDataPart(tree, input.source(), nowhere, ProgressReport(), options_.threads);
  progress_.Erase();
  if (options_.verbose) std::fprintf(stderr, "%s: OK\n", input.name().c_str());
}

void FileActions::List(const std::string& file) {
  InputFile input(file, Passes::kOne);
  progress_.Start(input.name());
  const codec::DecoderTree tree = codec::ReadNodeTable(input.source());
  codec::CodeListing listing = codec::ListTreeCodes(tree, input.source());
  // The format stores no length: the restored size, and which values the
  // source had (a lone value's tree has a second leaf), need the decoding.
  codec::CountDataPart(listing, tree, input.source(), ProgressReport(), options_.threads);
  progress_.Erase();
  if (!list_header_shown_) {
    std::printf("%s\n", ListHeader().c_str());
    list_header_shown_ = true;
  }
  const codec::CodeTotals totals = listing.Totals();
  const std::uint64_t archive_bytes = input.source().Length();
  std::printf(
      "%s\n",
      ListRow(archive_bytes, totals.distinct_values, totals.source_bytes, input.name()).c_str());
  ++listed_;
  listed_archive_bytes_ += archive_bytes;
  listed_restored_bytes_ += totals.source_bytes;
}

void FileActions::Convert(InputFile& input, const std::optional<std::string>& target,
                          bool compressing) {
  const auto run = compressing ? codec::Compress : codec::Decompress;
  const auto started = std::chrono::steady_clock::now();
  codec::RunResult result;
  const codec::platform::NativeFile device =
      target ? codec::platform::OpenCharacterDevice(*target) : codec::platform::kNoFile;
  if (device != codec::platform::kNoFile) {
    // /dev/null and its kind are written into as standard output is.
    const DeviceCloser closer{device};
    if (!MayWriteStream(input, device, *target, compressing)) return;
    progress_.Start(input.name());
    codec::DescriptorSink output(device, *target, [] { return InterruptSignal() != 0; });
    result = run(input.source(), output, ProgressReport(), options_.threads);
  } else if (target) {
    const bool alone = !input.regular() || input.source().Length() >= kCommittedAloneFrom;
    if (alone && !batch_.empty()) {
      CommitBatch();
      hold_.Release();
      if (InterruptSignal() != 0) return;
    }
    progress_.Start(input.name());
    auto output = std::make_unique<codec::TargetFile>(
        *target, options_.force ? codec::Replace::kAllowed : codec::Replace::kRefused,
        input.stamp());
    try {
      result = run(input.source(), *output, ProgressReport(), options_.threads);
    } catch (...) {
      const std::string left = output->Discard();
      if (!left.empty()) left_behind_ = LeftBehindMessage(*target, left);
      throw;
    }
    progress_.Erase();
    std::string done_line;
    if (options_.verbose) {
      const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
      done_line = StatisticsLine(input.name(), result.bytes_in, result.bytes_out, compressing,
                                 elapsed.count());
    }
    batch_.Add(std::move(output), std::move(done_line));
    if (alone || batch_.full()) CommitBatch();
    return;
  } else {
    const codec::platform::NativeFile stdout_file = codec::platform::StandardOutput();
    if (!MayWriteStream(input, stdout_file, kStdoutName, compressing)) return;
    progress_.Start(input.name());
    codec::DescriptorSink output(stdout_file, kStdoutName, [] { return InterruptSignal() != 0; });
    result = run(input.source(), output, ProgressReport(), options_.threads);
  }
  progress_.Erase();
  if (!options_.verbose) return;
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
  std::fprintf(
      stderr, "%s\n",
      StatisticsLine(input.name(), result.bytes_in, result.bytes_out, compressing, elapsed.count())
          .c_str());
}

bool FileActions::MayWriteStream(InputFile& input, codec::platform::NativeFile stream,
                                 const std::string& name, bool compressing) {
  // Checked before anything is written: the output would feed the input.
  // Only a regular file can be that: a pipe, a socket or a terminal that is
  // both standard input and output (inetd, socat) carries each way apart.
  if (input.regular() && codec::platform::IsRegularFile(stream) &&
      codec::platform::IdentityOf(stream, name) == input.identity()) {
    Fail(name + ": is the input file " + input.name() + "; nothing written");
    return false;
  }
  if (compressing && !options_.force && IsTerminal(stream)) {
    Fail(input.name() + ": compressed data not written to a terminal; use -f to force");
    return false;
  }
  return true;
}

bool FileActions::MayWrite(InputFile& input, const std::string& target) {
  // Compare what the target name leads to, not a link on the way. Whether
  // the target may be replaced at all, TargetFile finds out; a stream as
  // input cannot be a file that it replaces.
  if (!input.regular()) return true;
  const auto target_identity = codec::platform::IdentityOfPath(target);
  if (target_identity && *target_identity == input.identity()) {
    Fail(target + ": is the input file itself; not replaced");
    return false;
  }
  return true;
}

bool FileActions::StreamsOpenFor(const std::string& file) {
  if (IsStdin(file) && closed_.input) {
    Fail(std::string(kStdinName) + ": is closed; nothing to read");
    return false;
  }
  // The table modes print to standard output whatever the FILE.
  const bool writes_stdout = options_.mode == Mode::kList || options_.mode == Mode::kCodes ||
                             (options_.mode != Mode::kTest && WritesToStdout(file));
  if (writes_stdout && closed_.output) {
    Fail(std::string(kStdoutName) + ": is closed; nowhere to write");
    return false;
  }
  // --csv's totals are a report asked for, on standard error.
  if (options_.mode == Mode::kCodes && options_.codes_form == Options::CodesForm::kCsv &&
      closed_.error) {
    Fail("stderr: is closed; nowhere to write");
    return false;
  }
  return true;
}

Streams FileActions::StreamsFor(const std::string& file) const {
  return WritesToStdout(file) || options_.output_path ? Streams::kAccepted : Streams::kRefused;
}

bool FileActions::WritesToStdout(const std::string& file) const {
  if (options_.output_path) return options_.to_stdout || NamesStandardOutput(*options_.output_path);
  return options_.to_stdout || IsStdin(file);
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
