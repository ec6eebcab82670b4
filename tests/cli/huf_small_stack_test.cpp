// huf under a small stack limit (`ulimit -s 24`, where gzip and zstd still
// run): every mode runs to the same result as without the limit, on one
// thread and on several, never ending by SIGSEGV.
#include <gtest/gtest.h>

#include <string>

#include "huf_process_fixture.h"

namespace vorsel::cli::huf_test {
namespace {

using HufSmallStackTest = HufProcessTest;

TEST_F(HufSmallStackTest, EveryModeRunsUnderA24KiBStack) {
  // Large enough for every worker to take part.
  Write("notes.txt", SkewedText(8'000'000));
  ASSERT_EQ(Huf({"-k", "notes.txt"}).status, 0);
  const std::string archive = Read("notes.txt.HUF");
  const std::string small_stack = R"(ulimit -s 24 && "$HUF" )";
  const struct {
    std::string arguments;
    std::string expected_out;  // checked when not empty
  } cases[] = {
      {"-T1 -c notes.txt", archive},
      {"-T4 -c notes.txt", archive},
      {"-c notes.txt", archive},
      {"-c < notes.txt", archive},
      {"-T1 -dc notes.txt.HUF", Read("notes.txt")},
      {"-T4 -dc notes.txt.HUF", Read("notes.txt")},
      {"-t notes.txt.HUF", ""},
      {"-l notes.txt.HUF", ""},
      {"--codes notes.txt", ""},
      {"--codes --tree notes.txt.HUF", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Outcome outcome = Run({"/bin/sh", "-c", small_stack + c.arguments});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    if (!c.expected_out.empty()) {
      EXPECT_TRUE(outcome.out == c.expected_out);
    }
  }
}

}  // namespace
}  // namespace vorsel::cli::huf_test
