#include "cli/output_batch.h"

#include <algorithm>
#include <utility>

namespace vorsel::cli {
namespace {

constexpr std::size_t kMostOutputs = 128;
constexpr std::uint64_t kMostBytes = std::uint64_t{32} << 20;

}  // namespace

OutputBatch OutputBatch::ForOpenFileLimit(std::size_t open_file_limit) {
  // Two files each, the output and its folder: a quarter of the limit
  // leaves the rest to the inputs, the standard streams and the codec.
  return OutputBatch(std::clamp<std::size_t>(open_file_limit / 8, 1, kMostOutputs), kMostBytes);
}

void OutputBatch::Add(std::unique_ptr<codec::TargetFile> output, std::string done_line) {
  bytes_ += output->Length();
  std::optional<codec::platform::FileIdentity> replaced =
      codec::platform::IdentityOfPath(output->name());
  waiting_.push_back({std::move(output), std::move(done_line), replaced});
}

bool OutputBatch::Replaces(const codec::platform::FileIdentity& identity) const {
  return std::any_of(waiting_.begin(), waiting_.end(),
                     [&](const Waiting& waiting) { return waiting.replaced == identity; });
}

std::vector<OutputBatch::Outcome> OutputBatch::CommitAll() {
  std::vector<Waiting> waiting = std::exchange(waiting_, {});
  bytes_ = 0;
  std::vector<Outcome> outcomes;
  outcomes.reserve(waiting.size());
  for (Waiting& each : waiting)
    outcomes.push_back({each.output->name(), std::move(each.done_line), std::nullopt, {}});

  // Runs `step` on every output that has not failed yet; a failure
  // discards that output.
  const auto each_step = [&](void (codec::TargetFile::*step)()) {
    for (std::size_t i = 0; i < waiting.size(); ++i) {
      if (outcomes[i].error) continue;
      try {
        (waiting[i].output.get()->*step)();
      } catch (const codec::CodecError& error) {
        outcomes[i].error = error;
        outcomes[i].left_behind = waiting[i].output->Discard();
      }
    }
  };
  each_step(&codec::TargetFile::StartFlushing);
  each_step(&codec::TargetFile::Flush);
  each_step(&codec::TargetFile::Name);

  // One flush for each folder; its failure is every named output's there.
  std::vector<std::pair<codec::platform::FileIdentity, bool>> folders_flushed;
  for (std::size_t i = 0; i < waiting.size(); ++i) {
    if (outcomes[i].error) continue;
    const codec::platform::FileIdentity folder = waiting[i].output->FolderIdentity();
    const auto seen = std::find_if(folders_flushed.begin(), folders_flushed.end(),
                                   [&](const auto& entry) { return entry.first == folder; });
    if (seen != folders_flushed.end()) {
      if (!seen->second)
        outcomes[i].error = codec::CodecError(codec::Reason::kFolderNotFlushed, outcomes[i].target);
      continue;
    }
    try {
      waiting[i].output->FlushFolder();
      folders_flushed.emplace_back(folder, true);
    } catch (const codec::CodecError& error) {
      outcomes[i].error = error;
      folders_flushed.emplace_back(folder, false);
    }
  }
  return outcomes;
}

}  // namespace vorsel::cli
