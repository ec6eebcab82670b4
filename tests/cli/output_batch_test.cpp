/*
 * Checks how a batch holds finished output files and gives them their final names together. Each
 * test hands TargetFile objects to an OutputBatch, which takes ownership, and then compares the
 * scratch folder with the outcomes that CommitAll returns in the order of adding. Final names may
 * appear at the commit and not sooner, and a batch that ends uncommitted must leave the folder
 * empty.
 */
#include "cli/output_batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "codec/codec_error.h"
#include "codec/target_file.h"
#include "scratch_folder.h"

namespace vorsel::cli {
namespace {

namespace fs = std::filesystem;

class OutputBatchTest : public testing::Test {
 protected:
  std::string PathOf(const std::string& name) const { return (folder_.path() / name).string(); }

  // A written output of `name` holding `contents`, not yet committed.
  std::unique_ptr<codec::TargetFile> Written(const std::string& name, const std::string& contents) {
    // With kRefused, a name that already exists at the commit is an error, kAlreadyExists, and the
    // existing file is not overwritten.
    auto output = std::make_unique<codec::TargetFile>(PathOf(name), codec::Replace::kRefused);
    output->Write(
        std::span(reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size()));
    return output;
  }

  // Gives an empty string for a file that cannot be opened, so a missing output shows up as a
  // mismatch.
  std::string Read(const std::string& name) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Being a member of the fixture, the folder outlives the batches local to a test body, and each
  // test starts with a new one.
  test_support::ScratchFolder folder_{"vorsel-output-batch-"};
};

TEST_F(OutputBatchTest, NamesNothingBeforeItsCommitAndEveryOutputAtIt) {
  OutputBatch batch(8, 1 << 20);
  batch.Add(Written("a", "first"), "a done");
  batch.Add(Written("b", "second"), "");
  EXPECT_TRUE(Listing().empty() || Listing()[0].starts_with(".vorsel-partial-"));
  const std::vector<OutputBatch::Outcome> outcomes = batch.CommitAll();
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_FALSE(outcomes[0].error);
  EXPECT_EQ(outcomes[0].done_line, "a done");
  EXPECT_FALSE(outcomes[1].error);
  EXPECT_TRUE(batch.empty());
  EXPECT_EQ(Listing(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Read("a"), "first");
  EXPECT_EQ(Read("b"), "second");
}

// A name taken between the writing and the naming fails that output alone:
// the file that took it stays as it was, the others take their names, and
// no temporary file is left.
TEST_F(OutputBatchTest, AnOutputThatCannotTakeItsNameLosesNoOther) {
  OutputBatch batch(8, 1 << 20);
  batch.Add(Written("a", "first"), "");
  batch.Add(Written("b", "second"), "");
  batch.Add(Written("c", "third"), "");
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // the commit tries the name.
  std::ofstream(PathOf("b")) << "taken meanwhile";
  const std::vector<OutputBatch::Outcome> outcomes = batch.CommitAll();
  ASSERT_EQ(outcomes.size(), 3u);
  EXPECT_FALSE(outcomes[0].error);
  ASSERT_TRUE(outcomes[1].error);
  EXPECT_EQ(outcomes[1].error->reason(), codec::Reason::kAlreadyExists);
  EXPECT_EQ(outcomes[1].target, PathOf("b"));
  EXPECT_TRUE(outcomes[1].left_behind.empty());
  EXPECT_FALSE(outcomes[2].error);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Read("a"), "first");
  EXPECT_EQ(Read("b"), "taken meanwhile");
  EXPECT_EQ(Read("c"), "third");
}

TEST_F(OutputBatchTest, ABatchDestroyedUncommittedLeavesNothing) {
  {
    OutputBatch batch(8, 1 << 20);
    batch.Add(Written("a", "first"), "");
  }
  EXPECT_TRUE(Listing().empty());
}

TEST_F(OutputBatchTest, KnowsTheFilesItsOutputsReplace) {
  std::ofstream(PathOf("old")) << "old";
  const auto old_identity = codec::platform::IdentityOfPath(PathOf("old"));
  ASSERT_TRUE(old_identity);
  OutputBatch batch(8, 1 << 20);
  EXPECT_FALSE(batch.Replaces(*old_identity));
  auto replacing = std::make_unique<codec::TargetFile>(PathOf("old"), codec::Replace::kAllowed);
  batch.Add(std::move(replacing), "");
  EXPECT_TRUE(batch.Replaces(*old_identity));
  batch.CommitAll();
  // Committing empties the batch, so it no longer answers for the file it replaced.
  EXPECT_FALSE(batch.Replaces(*old_identity));
}

// Full at its count of outputs or its bytes; two open files for each
// output, a quarter of the process's limit at most.
TEST_F(OutputBatchTest, IsFullAtItsOutputsOrItsBytes) {
  struct Case {
    std::size_t open_file_limit;
    std::size_t outputs_when_full;
  };
  // The expected count is the limit / 4 / 2, held between 1 and 128: 64 gives 8, 4 gives 0 and is
  // raised to 1, and 1 << 20 gives 131072 and is cut to 128.
  for (const Case c : {Case{1024, 128}, Case{64, 8}, Case{4, 1}, Case{1u << 20, 128}}) {
    SCOPED_TRACE(c.open_file_limit);
    // The batch ends uncommitted with each round, which frees the names "0", "1" and so on for the
    // next one.
    OutputBatch batch = OutputBatch::ForOpenFileLimit(c.open_file_limit);
    for (std::size_t i = 0; i < c.outputs_when_full; ++i) {
      EXPECT_FALSE(batch.full());
      batch.Add(Written(std::to_string(i), "x"), "");
    }
    EXPECT_TRUE(batch.full());
  }
  // Reaching the byte limit is enough: 9 of 10 bytes is not full, 9 + 1 = 10 is, with 2 of the 8
  // outputs used.
  OutputBatch by_bytes(8, 10);
  by_bytes.Add(Written("small", "123456789"), "");
  EXPECT_FALSE(by_bytes.full());
  by_bytes.Add(Written("more", "0"), "");
  EXPECT_TRUE(by_bytes.full());
}

}  // namespace
}  // namespace vorsel::cli
