// What huf does with each FILE: compress, restore, test or list it, with
// the messages, the statistics and the exit status that go with that.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cli/input_file.h"
#include "cli/interrupt.h"
#include "cli/options.h"
#include "cli/output_batch.h"
#include "cli/platform/standard_streams.h"
#include "cli/progress_line.h"
#include "codec/progress.h"

namespace vorsel::cli {

class FileActions {
 public:
  // `hold` holds the signals from each output's commit on, until the next
  // FILE (see InterruptHold).
  FileActions(const Options& options, ProgressLine& progress, ClosedStreams closed,
              InterruptHold& hold);

  // Handles every FILE in turn; a failed one is reported as
  // "huf: FILE: what happened" on stderr and the next one goes on. Stops
  // early only on an interrupt. The outputs written to files wait in a
  // batch (output_batch.h) and are committed together, the last ones
  // before RunAll returns. Returns the exit status, 0 or 1.
  int RunAll();

 private:
  void RunOne(const std::string& file);
  void Compress(const std::string& file);
  void Decompress(const std::string& file);
  void Test(const std::string& file);
  void List(const std::string& file);

  // Runs the codec from `input` to `target`, or to standard output when
  // there is no target.
  void Convert(InputFile& input, const std::optional<std::string>& target, bool compressing);
  // Commits the waiting outputs before the FILE is opened when the FILE may
  // name one of them. False when a signal held during that commit ends the
  // run (Windows; on POSIX it ends the process).
  bool SettleBatchBefore(const std::string& file);
  // Commits the waiting outputs, with the signals held from then on, and
  // reports each one's failure or -v line.
  void CommitBatch();
  void ReportError(const codec::CodecError& error);
  // False, with the message, when `target` is the input itself.
  bool MayWrite(InputFile& input, const std::string& target);
  // False, with the message, when the open `stream` (standard output, a
  // device) is the input file itself, or a terminal that compressed data
  // would go to without -f.
  bool MayWriteStream(InputFile& input, codec::platform::NativeFile stream, const std::string& name,
                      bool compressing);
  // Whether the FILE may be a stream: only where the output is not named
  // after it.
  Streams StreamsFor(const std::string& file) const;
  bool WritesToStdout(const std::string& file) const;
  // False, with the message, when the FILE needs a standard stream that is closed.
  bool StreamsOpenFor(const std::string& file);
  codec::Progress ProgressReport();
  void Fail(const std::string& message);

  const Options& options_;
  ProgressLine& progress_;
  ClosedStreams closed_;
  InterruptHold& hold_;
  OutputBatch batch_;
  int status_ = 0;
  // The message about a temporary file that a failed run could not remove.
  std::string left_behind_;
  bool list_header_shown_ = false;
  // The archives listed so far and their sums, for the totals line.
  int listed_ = 0;
  std::uint64_t listed_archive_bytes_ = 0;
  std::uint64_t listed_restored_bytes_ = 0;
};

}  // namespace vorsel::cli
