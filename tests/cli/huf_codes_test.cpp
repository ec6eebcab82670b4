// huf --codes on a source and on its archive, as text and as CSV.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "huf_process_fixture.h"

namespace vorsel::cli::huf_test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Text without a newline comes back whole: find gives npos, and npos + 1 wraps to 0.
std::string WithoutFirstLine(const std::string& text) { return text.substr(text.find('\n') + 1); }

// The compressing run comes first because it makes the archive that the second report reads; the
// source has to survive it for the first report.
TEST_F(HufProcessTest, CodesOfASourceAndOfItsArchiveAgree) {
  Write("notes.txt", SkewedText(300'000));
  ASSERT_EQ(Huf({"notes.txt"}).status, 0);
  const Outcome source = Huf({"--codes", "notes.txt"});
  const Outcome archive = Huf({"--codes", "notes.txt.HUF"});
  ASSERT_EQ(source.status, 0) << source.err;
  ASSERT_EQ(archive.status, 0) << archive.err;
  EXPECT_THAT(source.out, StartsWith("notes.txt:\nvalue  hex  char"));
  EXPECT_THAT(archive.out, StartsWith("notes.txt.HUF:\n"));
  // The title line repeats the file argument and so differs between the two; all that follows must
  // match byte for byte.
  EXPECT_EQ(WithoutFirstLine(source.out), WithoutFirstLine(archive.out));
  // The size reported for the source is checked against the archive really on disk. As the reports
  // are equal, this covers the archive's report too.
  EXPECT_THAT(
      source.out,
      HasSubstr("archive size:        " + std::to_string(Read("notes.txt.HUF").size()) + " bytes"));
}

TEST_F(HufProcessTest, CodesAsCsvKeepTheTotalsOnStandardError) {
  Write("abracadabra", "abracadabra");
  const Outcome outcome = Huf({"--codes", "--csv", "abracadabra"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  // Rows go by byte value, not by count or code length. Byte 97 occurs 5 times in 11, so its share
  // is 45.4545 %. The exact match also proves that no title or total gets into the CSV.
  EXPECT_EQ(outcome.out,
            "value,count,share,length,code\n"
            "97,5,45.4545,1,1\n"
            "98,2,18.1818,3,001\n"
            "99,1,9.0909,3,011\n"
            "100,1,9.0909,3,010\n"
            "114,2,18.1818,3,000\n");
  EXPECT_THAT(outcome.err, StartsWith("abracadabra:\ndistinct values:     5\n"));
  EXPECT_THAT(outcome.err, HasSubstr("entropy:             2.0404 bits/byte\n"));
  // The codes take 5*1 + (2+1+1+2)*3 = 23 bits for 11 bytes, 2.0909 bits per byte; 2.0404 / 2.0909
  // gives 97.58 %.
  EXPECT_THAT(outcome.err, HasSubstr("efficiency:          97.58 %\n"));
}

TEST_F(HufProcessTest, TreeOfTheWorkedExampleAsTextAndForGraphviz) {
  Write("abracadabra", "abracadabra");
  ASSERT_EQ(Huf({"abracadabra"}).status, 0);
  // The two lightest nodes join each time: c and d make 2, b and r make 4, these make 6, and with
  // a's 5 the root is 11. The first of each pair takes bit 1, so a path read from the root, such
  // as 0, 1, 1 for c, spells the code.
  const std::string tree =
      "weight 11\n"
      "  1: weight 5, value 97 a, code 1\n"
      "  0: weight 6\n"
      "    1: weight 2\n"
      "      1: weight 1, value 99 c, code 011\n"
      "      0: weight 1, value 100 d, code 010\n"
      "    0: weight 4\n"
      "      1: weight 2, value 98 b, code 001\n"
      "      0: weight 2, value 114 r, code 000\n";
  // The archive's records give the same tree as the source's count.
  for (const std::string file : {"abracadabra", "abracadabra.HUF"}) {
    const Outcome outcome = Huf({"--codes", "--tree", file});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, file + ":\n" + tree);
  }
  const Outcome dot = Huf({"--codes", "--dot", "abracadabra"});
  ASSERT_EQ(dot.status, 0) << dot.err;
  // Node numbers rise in order of weight, from the leaf c at 251 to the root at 259, and in each
  // pair the lower number has the edge labelled 1. A change in how ties are broken would alter
  // both numbers and codes.
  EXPECT_EQ(dot.out,
            "digraph \"abracadabra\" {\n"
            "  n259 [shape=ellipse, label=\"11\"];\n"
            "  n259 -> n257 [label=\"1\"];\n"
            "  n259 -> n258 [label=\"0\"];\n"
            "  n257 [shape=box, label=\"97 a\\n5\"];\n"
            "  n258 [shape=ellipse, label=\"6\"];\n"
            "  n258 -> n255 [label=\"1\"];\n"
            "  n258 -> n256 [label=\"0\"];\n"
            "  n255 [shape=ellipse, label=\"2\"];\n"
            "  n255 -> n251 [label=\"1\"];\n"
            "  n255 -> n252 [label=\"0\"];\n"
            "  n251 [shape=box, label=\"99 c\\n1\"];\n"
            "  n252 [shape=box, label=\"100 d\\n1\"];\n"
            "  n256 [shape=ellipse, label=\"4\"];\n"
            "  n256 -> n253 [label=\"1\"];\n"
            "  n256 -> n254 [label=\"0\"];\n"
            "  n253 [shape=box, label=\"98 b\\n2\"];\n"
            "  n254 [shape=box, label=\"114 r\\n2\"];\n"
            "}\n");
}

TEST_F(HufProcessTest, TreeForGraphvizEscapesQuotesAndBackslashes) {
#ifdef _WIN32
  // A Windows name holds neither a quote nor a backslash: the labels alone.
  const std::string name = "quote and slash";
  const std::string title = "digraph \"quote and slash\" {\n";
#else
  const std::string name = "quote\"slash";
  const std::string title = "digraph \"quote\\\"slash\" {\n";
#endif
  // Three bytes, one quote and two backslashes, which gives the counts 1 and 2 in the labels
  // below.
  Write(name, "\"\\\\");
  const Outcome dot = Huf({"--codes", "--dot", name});
  ASSERT_EQ(dot.status, 0) << dot.err;
  EXPECT_THAT(dot.out, StartsWith(title));
  EXPECT_THAT(dot.out, HasSubstr("[shape=box, label=\"34 \\\"\\n1\"]"));
  // The label holds an escaped backslash and then Graphviz's own \n, which must stay unescaped to
  // break the line before the count.
  EXPECT_THAT(dot.out, HasSubstr("[shape=box, label=\"92 \\\\\\n2\"]"));
}

// An empty source is no error: the status is 0 and the message goes to standard output under the
// usual title.
TEST_F(HufProcessTest, TreeOfAnEmptyFileSaysThereIsNone) {
  Write("empty", "");
  const Outcome outcome = Huf({"--codes", "--tree", "empty"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "empty:\nno tree (empty file)\n");
}

TEST_F(HufProcessTest, CodesOfADamagedArchiveFail) {
  Write("abracadabra", "abracadabra");
  ASSERT_EQ(Huf({"abracadabra"}).status, 0);
  Write("cut.HUF", Read("abracadabra.HUF").substr(0, 20));
  // Any name, with -d.
  Write("cut.bin", Read("cut.HUF"));
  // The first element spells out its type so that the list's element type can be deduced; a nested
  // brace list alone gives none.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--codes", "cut.HUF"}, {"--codes", "-d", "cut.bin"}}) {
    const Outcome outcome = Huf(arguments);
    EXPECT_EQ(outcome.status, 1);
    // The file name is last in both argument lists, so back() finds it; the reason after it is
    // left open.
    EXPECT_THAT(outcome.err, StartsWith("huf: " + arguments.back() + ": "));
    // A failed run must not leave even the title line on standard output.
    EXPECT_EQ(outcome.out, "");
  }
}

}  // namespace
}  // namespace vorsel::cli::huf_test
