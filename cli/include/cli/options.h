// The command line of huf: what to do, where the output goes, and how much
// to say. Parsing reads only its arguments and writes nothing but
// getopt_long's globals (so one parse at a time), and every combination can
// be checked without starting the process.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorsel::cli {

enum class Mode {
  kCompress,    // FILE -> FILE.HUF
  kDecompress,  // FILE.HUF -> FILE
  kTest,        // decode fully, write nothing
  kList,        // one table row per archive
  kCodes,       // the code table of each FILE
};

struct Options {
  Mode mode = Mode::kCompress;
  bool to_stdout = false;
  std::optional<std::string> output_path;
  bool force = false;
  bool quiet = false;
  bool verbose = false;
  // A compression level was given (-1..-9, --fast, --best); it changes
  // nothing, which -v says.
  bool level_given = false;
  // --codes: the table as text (with the totals), as CSV (--csv, the
  // totals on standard error), or the tree as indented text (--tree) or for
  // Graphviz (--dot).
  enum class CodesForm { kTable, kCsv, kTree, kDot } codes_form = CodesForm::kTable;
  // --codes -d: every FILE is an archive, whatever its name.
  bool archives = false;
  // Threads a run uses; 0 = one per online core. The output never depends on it.
  unsigned threads = 0;
  // The FILE arguments in order; "-" stands for standard input. Never empty:
  // a command line without FILE reads standard input.
  std::vector<std::string> files;
};

enum class ParseOutcome {
  kRun,         // `options` holds the work to do
  kHelp,        // print HelpText() and exit 0
  kVersion,     // print VersionText() and exit 0
  kUsageError,  // print `error` and the help hint, exit 2
};

struct ParseResult {
  ParseOutcome outcome = ParseOutcome::kRun;
  Options options;
  // Set for kUsageError, e.g. "unknown option '-x'".
  std::string error;
};

// Parses the arguments after the program name. Short options may be joined
// ("-dc"); "-o" takes the rest of its cluster or the next argument, "--output"
// the text after "=" or the next argument; "--" ends the options and a lone
// "-" is a FILE. -q and -v cancel each other; the last one counts.
ParseResult ParseOptions(std::span<const std::string_view> arguments);

// The --help text, in the layout that man page generators read.
std::string_view HelpText();
// "huf (Vorsel) VERSION" and the copyright line with the licence.
std::string VersionText();

}  // namespace vorsel::cli
