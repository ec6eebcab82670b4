/*
 * Checks the command-line parser in-process, without running huf or touching a file. Each command
 * line goes through Parse, and Describe turns the result into one line of text that a table row
 * can state in full. Valid lines are compared by that text, so an option set by mistake fails a
 * row just as a missing one does. Wrong lines must give a usage error with a message, and the last
 * test fixes the wording of those messages.
 */
#include "cli/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorsel::cli {
namespace {

// Taking a vector lets a test pass a braced list. The views point at string literals, which
// outlive the call.
ParseResult Parse(std::vector<std::string_view> arguments) { return ParseOptions(arguments); }

// One line per parse, so a table row states everything it expects.
std::string Describe(const ParseResult& result) {
  // Only kRun goes on to the options. Help and version hide whatever was parsed before them, so
  // "-dV" is described as "version" with no trace of -d.
  switch (result.outcome) {
    case ParseOutcome::kHelp:
      return "help";
    case ParseOutcome::kVersion:
      return "version";
    case ParseOutcome::kUsageError:
      return "usage error";
    case ParseOutcome::kRun:
      break;
  }
  const Options& o = result.options;
  // Indexed by the numeric value of the mode, so the names must stay in the order of the
  // enumerators, and a new mode needs its name here.
  constexpr const char* kModeNames[] = {"compress", "decompress", "test", "list", "codes"};
  std::string text = kModeNames[static_cast<int>(o.mode)];
  // Words are added in this fixed order, whatever the order on the command line: "-1kv" gives
  // "verbose level". Expected strings must follow it.
  if (o.to_stdout) text += " stdout";
  if (o.output_path) text += " output=" + *o.output_path;
  if (o.force) text += " force";
  if (o.quiet) text += " quiet";
  if (o.verbose) text += " verbose";
  if (o.codes_form == Options::CodesForm::kCsv) text += " csv";
  if (o.codes_form == Options::CodesForm::kTree) text += " tree";
  if (o.codes_form == Options::CodesForm::kDot) text += " dot";
  if (o.archives) text += " archives";
  // A count of 0 is left out, so "--threads=0" reads the same as no option at all.
  if (o.threads != 0) text += " threads=" + std::to_string(o.threads);
  if (o.level_given) text += " level";
  text += " [";
  for (std::size_t i = 0; i < o.files.size(); ++i) text += (i == 0 ? "" : " ") + o.files[i];
  return text + "]";
}

struct Case {
  std::vector<std::string_view> arguments;
  std::string expected;
};

// The rows also fix how options interact. The later of -q and -v wins, while -t wins over -d in
// either order. An option that needs an argument takes the next one even if it looks like an
// option, so "-o -d a" writes to a file named "-d". After "--" everything is a file, and no file
// at all means "-".
TEST(OptionsTest, ValidCommandLines) {
  const Case cases[] = {
      {{}, "compress [-]"},
      {{"a", "b"}, "compress [a b]"},
      {{"b", "-d", "a"}, "decompress [b a]"},
      {{"-"}, "compress [-]"},
      {{"-d", "a.HUF"}, "decompress [a.HUF]"},
      {{"--decompress", "--stdout", "a.HUF"}, "decompress stdout [a.HUF]"},
      {{"-dc", "a.HUF", "b.HUF"}, "decompress stdout [a.HUF b.HUF]"},
      {{"-cd", "a.HUF"}, "decompress stdout [a.HUF]"},
      {{"-df", "a.HUF"}, "decompress force [a.HUF]"},
      {{"-c", "a"}, "compress stdout [a]"},
      {{"-o", "out", "a"}, "compress output=out [a]"},
      {{"-oout", "a"}, "compress output=out [a]"},
      {{"-do", "out", "a"}, "decompress output=out [a]"},
      {{"--output=out", "a"}, "compress output=out [a]"},
      {{"a", "--output", "out"}, "compress output=out [a]"},
      {{"-o", "out"}, "compress output=out [-]"},
      {{"-o", "-d", "a"}, "compress output=-d [a]"},
      {{"--", "-d", "-"}, "compress [-d -]"},
      {{"-f", "--", "--force"}, "compress force [--force]"},
      {{"-t", "a", "b"}, "test [a b]"},
      {{"-dt", "a"}, "test [a]"},
      {{"-td", "a"}, "test [a]"},
      {{"--list", "a"}, "list [a]"},
      {{"-l", "-d", "a"}, "list [a]"},
      {{"-qv", "a"}, "compress verbose [a]"},
      {{"-v", "--quiet", "a"}, "compress quiet [a]"},
      {{"--codes", "a", "b.HUF"}, "codes [a b.HUF]"},
      {{"--csv", "--codes", "a"}, "codes csv [a]"},
      {{"--codes", "--tree", "a"}, "codes tree [a]"},
      {{"--dot", "--codes", "-d", "a"}, "codes dot archives [a]"},
      {{"--codes", "-d"}, "codes archives [-]"},
      {{"-T", "3", "a"}, "compress threads=3 [a]"},
      {{"-dT8", "a.HUF"}, "decompress threads=8 [a.HUF]"},
      {{"--threads=0", "a"}, "compress [a]"},
      {{"--threads", "1", "-t", "a"}, "test threads=1 [a]"},
      {{"-h"}, "help"},
      {{"--help", "a"}, "help"},
      {{"-dV"}, "version"},
      {{"--version"}, "version"},
      // gzip's habits: -k is what huf always does; levels change nothing.
      {{"-k", "a"}, "compress [a]"},
      {{"--keep", "-dk", "a.HUF"}, "decompress [a.HUF]"},
      {{"-9", "a"}, "compress level [a]"},
      {{"-1kv", "a"}, "compress verbose level [a]"},
      {{"--fast", "a"}, "compress level [a]"},
      {{"--best", "-c", "a"}, "compress stdout level [a]"},
      {{"-5", "-d", "a.HUF"}, "decompress level [a.HUF]"},
      {{"-23", "a"}, "compress level [a]"},
  };
  for (const Case& c : cases) {
    std::string line;
    // Rebuilds the command line for the failure message, since the expected text alone does not
    // tell which row failed.
    for (auto argument : c.arguments) line.append(argument).append(" ");
    EXPECT_EQ(Describe(Parse(c.arguments)), c.expected) << "huf " << line;
  }
}

// Some rows lie just beside valid ones: 1025 is one above the highest thread count, and two files
// with -c are refused when compressing though "-dc" takes them. In "-T -1" the -1 is the argument
// of -T, not a level.
TEST(OptionsTest, WrongUsage) {
  const std::vector<std::string_view> cases[] = {
      {"-x"},
      {"-dx", "a"},
      {"--bogus"},
      {"--dec", "a"},
      {"--force=yes", "a"},
      {"-o"},
      {"a", "--output"},
      {"--output=", "a"},
      {"-o", "out", "a", "b"},
      {"-c", "-o", "out", "a"},
      {"-c", "a", "b"},
      {"-t", "-l", "a"},
      {"-t", "-c", "a"},
      {"-l", "-o", "out", "a"},
      {"--csv", "a"},
      {"--tree", "a"},
      {"--codes", "--tree", "--dot", "a"},
      {"--codes", "--csv", "--tree", "a"},
      {"--codes", "-l", "a"},
      {"--codes", "-c", "a"},
      {"-T", "-1", "a"},
      {"-T", "two", "a"},
      {"--threads=", "a"},
      {"-T", "1025", "a"},
  };
  for (const auto& arguments : cases) {
    const ParseResult result = Parse(arguments);
    // Reads arguments[0], so a row here must not be empty.
    EXPECT_EQ(result.outcome, ParseOutcome::kUsageError) << arguments[0] << " ...";
    EXPECT_FALSE(result.error.empty());
  }
}

TEST(OptionsTest, UsageErrorsNameTheOption) {
  // Only the letter at fault is named, not the whole cluster "-dx".
  EXPECT_EQ(Parse({"-dx"}).error, "unknown option '-x'");
  EXPECT_EQ(Parse({"--bogus=1"}).error, "unknown option '--bogus'");
  EXPECT_EQ(Parse({"a", "-o"}).error, "option '-o' needs an argument");
  EXPECT_EQ(Parse({"--output"}).error, "option '--output' needs an argument");
  EXPECT_EQ(Parse({"--output=", "a"}).error, "option '--output' needs an argument");
  EXPECT_EQ(Parse({"-do"}).error, "option '-o' needs an argument");
  EXPECT_EQ(Parse({"--force=yes"}).error, "option '--force' takes no argument");
  // The message uses the long name even though -T was typed, and quotes the whole argument: the
  // leading 4 is not accepted on its own.
  EXPECT_EQ(Parse({"-T4x", "a"}).error,
            "option '--threads' needs a whole number from 0 to 1024, not '4x'");
  // Abbreviated long names are not taken, even where they are unambiguous.
  EXPECT_EQ(Parse({"--dec", "a"}).error, "unknown option '--dec'");
  // A parse stopped inside a cluster leaves nothing behind for the next one.
  EXPECT_EQ(Parse({"-hx"}).outcome, ParseOutcome::kHelp);
  // The full description is compared, so a help outcome or an option carried over from the "-hx"
  // parse would show.
  EXPECT_EQ(Describe(Parse({"-c", "a"})), "compress stdout [a]");
}

}  // namespace
}  // namespace vorsel::cli
