// huf --codes on a source and on its archive, as text and as CSV.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "huf_process_fixture.h"

namespace vorsel::cli::huf_test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

std::string WithoutFirstLine(const std::string& text) { return text.substr(text.find('\n') + 1); }

TEST_F(HufProcessTest, CodesOfASourceAndOfItsArchiveAgree) {
  Write("notes.txt", SkewedText(300'000));
  ASSERT_EQ(Huf({"notes.txt"}).status, 0);
  const Outcome source = Huf({"--codes", "notes.txt"});
  const Outcome archive = Huf({"--codes", "notes.txt.HUF"});
  ASSERT_EQ(source.status, 0) << source.err;
  ASSERT_EQ(archive.status, 0) << archive.err;
  EXPECT_THAT(source.out, StartsWith("notes.txt:\nvalue  hex  char"));
  EXPECT_THAT(archive.out, StartsWith("notes.txt.HUF:\n"));
  EXPECT_EQ(WithoutFirstLine(source.out), WithoutFirstLine(archive.out));
  EXPECT_THAT(
      source.out,
      HasSubstr("archive size:        " + std::to_string(Read("notes.txt.HUF").size()) + " bytes"));
}

TEST_F(HufProcessTest, CodesAsCsvKeepTheTotalsOnStandardError) {
  Write("abracadabra", "abracadabra");
  const Outcome outcome = Huf({"--codes", "--csv", "abracadabra"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out,
            "value,count,share,length,code\n"
            "97,5,45.4545,1,1\n"
            "98,2,18.1818,3,001\n"
            "99,1,9.0909,3,011\n"
            "100,1,9.0909,3,010\n"
            "114,2,18.1818,3,000\n");
  EXPECT_THAT(outcome.err, StartsWith("abracadabra:\ndistinct values:     5\n"));
  EXPECT_THAT(outcome.err, HasSubstr("entropy:             2.0404 bits/byte\n"));
  EXPECT_THAT(outcome.err, HasSubstr("efficiency:          97.58 %\n"));
}

TEST_F(HufProcessTest, CodesOfADamagedArchiveFail) {
  Write("abracadabra", "abracadabra");
  ASSERT_EQ(Huf({"abracadabra"}).status, 0);
  Write("cut.HUF", Read("abracadabra.HUF").substr(0, 20));
  // Any name, with -d.
  Write("cut.bin", Read("cut.HUF"));
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--codes", "cut.HUF"}, {"--codes", "-d", "cut.bin"}}) {
    const Outcome outcome = Huf(arguments);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.err, StartsWith("huf: " + arguments.back() + ": "));
    EXPECT_EQ(outcome.out, "");
  }
}

}  // namespace
}  // namespace vorsel::cli::huf_test
