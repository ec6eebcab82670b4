// The outputs of a run over many files that are written and wait to be made
// durable together. A small file's commit is a flush of its data, a naming
// and a flush of its folder, each of which waits for the file system's
// journal; made one after the other, 100 outputs of 1 KiB took 0.6 ms each,
// twice what the writing costs. Together the disk writes every file's data
// at once, the first flush waits for all of them and the others find
// theirs written, and one flush of the folder makes every name durable.
//
// Nothing is lost on the way: an output takes its name only once its data
// are on disk, and huf never removes a source, so a failure or a signal at
// any moment leaves each source beside its whole output or beside nothing.
// A signal before the commit ends the run with every waiting output
// discarded (unnamed, or removed by the signal's handler).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "codec/codec_error.h"
#include "codec/platform/file_system.h"
#include "codec/target_file.h"

namespace vorsel::cli {

class OutputBatch {
 public:
  // At most `most_outputs` outputs (each holds the file and its folder
  // open) and about `most_bytes` of them wait at once.
  OutputBatch(std::size_t most_outputs, std::uint64_t most_bytes)
      : most_outputs_(most_outputs), most_bytes_(most_bytes) {}

  // The batch for a process that may hold `open_file_limit` files open: a
  // quarter of them for the waiting outputs, at most 128 outputs and 32 MiB.
  static OutputBatch ForOpenFileLimit(std::size_t open_file_limit);

  // A written output, whose commit is still to come, and what -v says once
  // it has its name (empty for nothing).
  void Add(std::unique_ptr<codec::TargetFile> output, std::string done_line);
  bool empty() const { return waiting_.empty(); }
  // True when the batch takes no more outputs before its commit.
  bool full() const { return waiting_.size() >= most_outputs_ || bytes_ >= most_bytes_; }
  // True when an output waiting here replaces the file `identity` (the one
  // its name led to when it was added): a run that reads that file must
  // read the output instead.
  bool Replaces(const codec::platform::FileIdentity& identity) const;

  // How one output's commit ended, in the order of Add().
  struct Outcome {
    std::string target;
    std::string done_line;
    // Unset when the output has its name and its folder was flushed.
    std::optional<codec::CodecError> error;
    // A temporary file that the failed output's folder no longer lets go.
    std::string left_behind;
  };
  // Starts every output's write-back, flushes each, names each, then
  // flushes each folder once; an output whose step failed is discarded and
  // takes no later step, and the others go on. Empties the batch.
  std::vector<Outcome> CommitAll();

 private:
  struct Waiting {
    std::unique_ptr<codec::TargetFile> output;
    std::string done_line;
    std::optional<codec::platform::FileIdentity> replaced;
  };

  std::size_t most_outputs_;
  std::uint64_t most_bytes_;
  std::vector<Waiting> waiting_;
  std::uint64_t bytes_ = 0;
};

}  // namespace vorsel::cli
