#include "cli/options.h"

#include <getopt.h>

#include <algorithm>
#include <charconv>

namespace vorsel::cli {
namespace {

// What the arguments said before the mode is settled: -d, -t and -l may
// come in any order, and their clashes are judged at the end.
struct Said {
  Options options;
  bool decompress = false;
  bool test = false;
  bool list = false;
  bool codes = false;
  // How many of --csv, --tree and --dot were given.
  int codes_forms = 0;
  bool help = false;
  bool version = false;
  // Set by an option whose argument is wrong.
  std::string error;
};

// -T N: a whole number from 0 (every core huf may run on) to 1024.
void ApplyThreads(Said& said, std::string_view text) {
  unsigned value = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (failure != std::errc() || end != text.data() + text.size() || value > 1024) {
    said.error =
        "option '--threads' needs a whole number from 0 to 1024, not '" + std::string(text) + "'";
    return;
  }
  said.options.threads = value;
}

void SayCodesForm(Said& said, Options::CodesForm form) {
  said.options.codes_form = form;
  ++said.codes_forms;
}

// -1..-9, --fast, --best: gzip's levels, taken so that its users' scripts
// run; the format has one code, so they change nothing.
void SayLevel(Said& said, std::string_view) { said.options.level_given = true; }

// One row per option; the getopt_long tables are built from it. A row
// without a short name is a long-only option; the rows without a long name
// come last, since getopt_long's long_index is the row's place among the
// long names.
struct OptionEntry {
  char short_name;
  std::string_view long_name;
  bool takes_argument;
  void (*apply)(Said& said, std::string_view argument);
};

const std::vector<OptionEntry>& OptionTable() {
  static const std::vector<OptionEntry> table = {
      {'d', "decompress", false, [](Said& s, std::string_view) { s.decompress = true; }},
      {'c', "stdout", false, [](Said& s, std::string_view) { s.options.to_stdout = true; }},
      {'o', "output", true,
       [](Said& s, std::string_view path) { s.options.output_path = std::string(path); }},
      {'f', "force", false, [](Said& s, std::string_view) { s.options.force = true; }},
      // What huf always does: the source is never removed.
      {'k', "keep", false, [](Said&, std::string_view) {}},
      {'t', "test", false, [](Said& s, std::string_view) { s.test = true; }},
      {'l', "list", false, [](Said& s, std::string_view) { s.list = true; }},
      {'q', "quiet", false,
       [](Said& s, std::string_view) {
         s.options.quiet = true;
         s.options.verbose = false;
       }},
      {'v', "verbose", false,
       [](Said& s, std::string_view) {
         s.options.verbose = true;
         s.options.quiet = false;
       }},
      {'T', "threads", true, ApplyThreads},
      {0, "codes", false, [](Said& s, std::string_view) { s.codes = true; }},
      {0, "csv", false,
       [](Said& s, std::string_view) { SayCodesForm(s, Options::CodesForm::kCsv); }},
      {0, "tree", false,
       [](Said& s, std::string_view) { SayCodesForm(s, Options::CodesForm::kTree); }},
      {0, "dot", false,
       [](Said& s, std::string_view) { SayCodesForm(s, Options::CodesForm::kDot); }},
      {'h', "help", false, [](Said& s, std::string_view) { s.help = true; }},
      {'V', "version", false, [](Said& s, std::string_view) { s.version = true; }},
      {'1', "fast", false, SayLevel},
      {'9', "best", false, SayLevel},
      {'2', "", false, SayLevel},
      {'3', "", false, SayLevel},
      {'4', "", false, SayLevel},
      {'5', "", false, SayLevel},
      {'6', "", false, SayLevel},
      {'7', "", false, SayLevel},
      {'8', "", false, SayLevel},
  };
  return table;
}

const OptionEntry* FindShort(int name) {
  const auto& table = OptionTable();
  const auto found = std::find_if(table.begin(), table.end(), [name](const OptionEntry& o) {
    return o.short_name != 0 && o.short_name == name;
  });
  return found == table.end() ? nullptr : &*found;
}

const OptionEntry* FindLong(std::string_view name) {
  const auto& table = OptionTable();
  const auto found = std::find_if(table.begin(), table.end(),
                                  [name](const OptionEntry& o) { return o.long_name == name; });
  return found == table.end() ? nullptr : &*found;
}

// "'--name'" and "'-n'", built by appending: GCC 12 warns falsely (-Wrestrict)
// on a literal added to a temporary string.
std::string Spelled(std::string_view dashes, std::string_view name) {
  std::string text = "'";
  text.append(dashes).append(name).append("'");
  return text;
}

ParseResult UsageError(std::string message) {
  return {ParseOutcome::kUsageError, {}, std::move(message)};
}

// Long-only options answer getopt_long with a value past every character.
constexpr int kLongOnlyBase = 0x100;

// The tables getopt_long reads, and an argv it may point into. "-" first
// returns FILEs in place (no reordering, so the files keep their order); ":"
// tells a missing argument from an unknown option and keeps getopt quiet.
class GetoptTables {
 public:
  explicit GetoptTables(std::span<const std::string_view> arguments) {
    short_options_ = "-:";
    const auto& table = OptionTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
      const OptionEntry& entry = table[i];
      if (entry.short_name != 0) {
        short_options_ += entry.short_name;
        if (entry.takes_argument) short_options_ += ':';
      }
      if (entry.long_name.empty()) continue;
      names_.emplace_back(entry.long_name);
      const int value =
          entry.short_name != 0 ? entry.short_name : kLongOnlyBase + static_cast<int>(i);
      long_options_.push_back(
          {nullptr, entry.takes_argument ? required_argument : no_argument, nullptr, value});
    }
    for (std::size_t i = 0; i < names_.size(); ++i) long_options_[i].name = names_[i].c_str();
    long_options_.push_back({nullptr, 0, nullptr, 0});

    strings_.emplace_back("huf");
    strings_.insert(strings_.end(), arguments.begin(), arguments.end());
    for (std::string& text : strings_) argv_.push_back(text.data());
    argv_.push_back(nullptr);
  }

  int argc() const { return static_cast<int>(strings_.size()); }
  char** argv() { return argv_.data(); }
  const char* short_options() const { return short_options_.c_str(); }
  const option* long_options() const { return long_options_.data(); }
  std::string_view argument(int index) const { return strings_[static_cast<std::size_t>(index)]; }

 private:
  std::string short_options_;
  std::vector<std::string> names_;
  std::vector<option> long_options_;
  std::vector<std::string> strings_;
  std::vector<char*> argv_;
};

// Walks the arguments once through getopt_long; help and version stop it
// at once. getopt_long keeps its place in globals, so one parse at a time.
class Parser {
 public:
  explicit Parser(std::span<const std::string_view> arguments) : tables_(arguments) {}

  ParseResult Parse() {
    opterr = 0;
    optind = 0;  // 0 starts afresh in glibc and in mingw-w64 alike
    for (;;) {
      // The element that this call reads starts here, unless it is the rest
      // of a cluster of short options.
      const int start = std::max(optind, 1);
      int long_index = -1;
      const int result = getopt_long(tables_.argc(), tables_.argv(), tables_.short_options(),
                                     tables_.long_options(), &long_index);
      if (result == -1) break;
      if (auto stop = Step(result, start, long_index)) return *std::move(stop);
    }
    for (int i = optind; i < tables_.argc(); ++i)
      said_.options.files.emplace_back(tables_.argument(i));
    return Finish();
  }

 private:
  // Returns a result when parsing stops here (help, version, error).
  std::optional<ParseResult> Step(int result, int start, int long_index) {
    if (result == 1) {  // a FILE, in its place among the options
      said_.options.files.emplace_back(optarg);
      return std::nullopt;
    }
    const std::string_view element = tables_.argument(start);
    const bool is_long = element.starts_with("--");
    if (result == '?' || result == ':') {
      if (is_long) return LongError(element.substr(2));
      const char name[] = {static_cast<char>(optopt), '\0'};
      if (result == ':') return UsageError("option " + Spelled("-", name) + " needs an argument");
      return UsageError("unknown option " + Spelled("-", name));
    }
    if (is_long && long_index >= 0) {
      // getopt_long takes unambiguous abbreviations; huf wants whole names.
      const std::string_view text = element.substr(2);
      const std::string_view name = text.substr(0, text.find('='));
      if (name != OptionTable()[static_cast<std::size_t>(long_index)].long_name)
        return UsageError("unknown option " + Spelled("--", name));
      return Apply(OptionTable()[static_cast<std::size_t>(long_index)]);
    }
    return Apply(*FindShort(result));
  }

  // getopt_long's complaints about a long option, told apart by its text.
  static ParseResult LongError(std::string_view text) {
    const auto equals = text.find('=');
    const std::string_view name = text.substr(0, equals);
    const OptionEntry* entry = FindLong(name);
    if (entry == nullptr) return UsageError("unknown option " + Spelled("--", name));
    if (!entry->takes_argument && equals != std::string_view::npos)
      return UsageError("option " + Spelled("--", name) + " takes no argument");
    return UsageError("option " + Spelled("--", name) + " needs an argument");
  }

  std::optional<ParseResult> Apply(const OptionEntry& entry) {
    const std::string_view argument = entry.takes_argument ? optarg : "";
    if (entry.takes_argument && argument.empty())
      return UsageError("option " + Spelled("--", entry.long_name) + " needs an argument");
    entry.apply(said_, argument);
    if (!said_.error.empty()) return UsageError(said_.error);
    if (said_.help) return ParseResult{ParseOutcome::kHelp, {}, {}};
    if (said_.version) return ParseResult{ParseOutcome::kVersion, {}, {}};
    return std::nullopt;
  }

  ParseResult Finish() {
    Options& options = said_.options;
    if (said_.test && said_.list) return UsageError("--test and --list exclude each other");
    if (said_.codes && (said_.test || said_.list))
      return UsageError("--codes excludes --test and --list");
    if (said_.codes_forms > 1) return UsageError("--csv, --tree and --dot exclude each other");
    if (said_.codes_forms > 0 && !said_.codes)
      return UsageError("--csv, --tree and --dot go with --codes");
    // -d may go with -t or -l: both decode anyway; with --codes it takes
    // every FILE for an archive.
    options.archives = said_.codes && said_.decompress;
    options.mode = said_.codes        ? Mode::kCodes
                   : said_.list       ? Mode::kList
                   : said_.test       ? Mode::kTest
                   : said_.decompress ? Mode::kDecompress
                                      : Mode::kCompress;
    const bool writes_output = !said_.test && !said_.list && !said_.codes;
    if (!writes_output && (options.to_stdout || options.output_path))
      return UsageError("--test, --list and --codes write no output; drop --stdout and --output");
    if (options.to_stdout && options.output_path)
      return UsageError("--stdout and --output exclude each other");
    if (options.output_path && options.files.size() > 1)
      return UsageError("--output takes a single FILE");
    // An archive ends where its file ends, so archives joined on one stream
    // could never be told apart again.
    if (options.mode == Mode::kCompress && options.to_stdout && options.files.size() > 1)
      return UsageError("--stdout compresses a single FILE");
    if (options.files.empty()) options.files.emplace_back("-");
    return {ParseOutcome::kRun, std::move(options), {}};
  }

  GetoptTables tables_;
  Said said_;
};

}  // namespace

ParseResult ParseOptions(std::span<const std::string_view> arguments) {
  return Parser(arguments).Parse();
}
std::string_view HelpText() {
  return R"(Usage: huf [OPTION]... [FILE]...
Compress or restore FILEs with a static Huffman code (by default, compress
each FILE to FILE.HUF beside it). The source is never changed or removed.

With no FILE, or when FILE is -, read standard input and write to standard
output (unless -o is given).

  -d, --decompress     restore each FILE; the output name drops a trailing
                       ".HUF" (any case), other names need -o or -c
  -c, --stdout         write to standard output
  -o, --output=PATH    write to PATH (with a single FILE)
  -f, --force          replace existing output files; write compressed data
                       to a terminal
  -k, --keep           keep the source; huf always does (for gzip's scripts)
  -1..-9, --fast, --best
                       taken for gzip's scripts and ignored: the format has
                       one code, so every level gives the same archive
  -t, --test           decode each archive fully and report, writing nothing;
                       this finds a damaged header or tree, but damaged,
                       missing or extra data bytes restore silently to other
                       bytes: the format has no length and no checksum
  -l, --list           list archive size, distinct byte values, restored size
                       and ratio of each archive
      --codes          print the code table of each FILE: every byte value
                       with its count, share, code length and code, then the
                       entropy, the mean code length and the sizes; a FILE
                       named *.HUF (or any FILE with -d) is decoded to count
      --csv            with --codes, print the table as CSV and the totals
                       on standard error
      --tree           with --codes, print the tree instead: one node per
                       line, indented under its parent, with its weight and
                       the bit of its edge
      --dot            with --codes, print the tree for Graphviz (dot -Tsvg)
  -T, --threads=N      use N threads, 0 (the default) for every core huf may
                       run on; the output is the same for every N
  -q, --quiet          no progress line, no statistics
  -v, --verbose        sizes, ratio and speed of each FILE
  -h, --help           display this help and exit
  -V, --version        output version information and exit

Exit status is 0 on success, 1 when a FILE failed and 2 on wrong usage.
)";
}

std::string VersionText() {
  return "huf (Vorsel) " HUF_VERSION
         "\nCopyright (c) 2026-2027 The Vorsel developers; MIT licence.";
}

}  // namespace vorsel::cli
