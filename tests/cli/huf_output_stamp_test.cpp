// What huf's outputs take from their source: its permission bits and times.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "huf_process_fixture.h"

namespace vorsel::cli::huf_test {
namespace {

using HufOutputStampTest = HufProcessTest;

// As with gzip, xz and zstd: an archive and its restored file have the
// source's permission bits and times, whatever the umask, so a private
// file's archive is no one else's to read.
TEST_F(HufOutputStampTest, OutputsKeepTheSourcesModeAndTimes) {
  const struct {
    fs::perms mode;
    std::string umask;
  } cases[] = {
      {fs::perms(0600), "022"},
      {fs::perms(0640), "077"},
      {fs::perms(0444), "000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Write("f", SkewedText(10'000));
    const auto modified = fs::last_write_time(work_ / "f") - std::chrono::hours(24 * 400);
    fs::last_write_time(work_ / "f", modified);
    fs::permissions(work_ / "f", c.mode);
    const Outcome outcome = Run({"/bin/sh", "-c",
                                 "umask " + c.umask + R"( && "$HUF" f && "$HUF" -d -o g f.HUF)" +
                                     R"( && "$HUF" -o h.HUF < f && "$HUF" -d -o h < h.HUF)"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    for (const std::string name : {"f.HUF", "g", "h.HUF", "h"}) {
      SCOPED_TRACE(name);
      EXPECT_EQ(fs::status(work_ / name).permissions(), c.mode);
      EXPECT_EQ(fs::last_write_time(work_ / name), modified);
    }
    EXPECT_EQ(Read("g"), Read("f"));
    EXPECT_EQ(Read("h"), Read("f"));
    Clear();
  }
}

}  // namespace
}  // namespace vorsel::cli::huf_test
