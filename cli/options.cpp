#include "cli/options.h"

#include <algorithm>

namespace vorsel::cli {
namespace {

// What the arguments said before the mode is settled: -d, -t and -l may
// come in any order, and their clashes are judged at the end.
struct Said {
  Options options;
  bool decompress = false;
  bool test = false;
  bool list = false;
  bool help = false;
  bool version = false;
};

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
      {'h', "help", false, [](Said& s, std::string_view) { s.help = true; }},
      {'V', "version", false, [](Said& s, std::string_view) { s.version = true; }},
  };
  return table;
}

const OptionEntry* FindShort(char name) {
  const auto& table = OptionTable();
  const auto found = std::find_if(table.begin(), table.end(),
                                  [name](const OptionEntry& o) { return o.short_name == name; });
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

// Walks the arguments once; help and version stop it at once.
class Parser {
 public:
  explicit Parser(std::span<const std::string_view> arguments) : arguments_(arguments) {}

  ParseResult Parse() {
    bool options_ended = false;
    for (index_ = 0; index_ < arguments_.size(); ++index_) {
      const std::string_view argument = arguments_[index_];
      if (options_ended || argument == "-" || !argument.starts_with('-')) {
        said_.options.files.emplace_back(argument);
      } else if (argument == "--") {
        options_ended = true;
      } else if (argument.starts_with("--")) {
        if (auto stop = ParseLong(argument.substr(2))) return *std::move(stop);
      } else {
        if (auto stop = ParseShortCluster(argument.substr(1))) return *std::move(stop);
      }
    }
    return Finish();
  }

 private:
  // Each returns a result when parsing stops here (help, version, error).
  std::optional<ParseResult> ParseLong(std::string_view text) {
    const auto equals = text.find('=');
    const std::string_view name = text.substr(0, equals);
    const OptionEntry* entry = FindLong(name);
    if (entry == nullptr) return UsageError("unknown option " + Spelled("--", name));
    if (!entry->takes_argument) {
      if (equals != std::string_view::npos)
        return UsageError("option " + Spelled("--", name) + " takes no argument");
      return Apply(*entry, {});
    }
    if (equals != std::string_view::npos) return Apply(*entry, text.substr(equals + 1));
    return ApplyWithNextArgument(*entry, Spelled("--", name));
  }

  std::optional<ParseResult> ParseShortCluster(std::string_view cluster) {
    for (std::size_t i = 0; i < cluster.size(); ++i) {
      const OptionEntry* entry = FindShort(cluster[i]);
      if (entry == nullptr)
        return UsageError("unknown option " + Spelled("-", cluster.substr(i, 1)));
      if (!entry->takes_argument) {
        if (auto stop = Apply(*entry, {})) return stop;
        continue;
      }
      if (i + 1 < cluster.size()) return Apply(*entry, cluster.substr(i + 1));
      return ApplyWithNextArgument(*entry, Spelled("-", cluster.substr(i, 1)));
    }
    return std::nullopt;
  }

  std::optional<ParseResult> ApplyWithNextArgument(const OptionEntry& entry,
                                                   const std::string& spelled) {
    if (index_ + 1 >= arguments_.size())
      return UsageError("option " + spelled + " needs an argument");
    return Apply(entry, arguments_[++index_]);
  }

  std::optional<ParseResult> Apply(const OptionEntry& entry, std::string_view argument) {
    if (entry.takes_argument && argument.empty())
      return UsageError("option " + Spelled("--", entry.long_name) + " needs an argument");
    entry.apply(said_, argument);
    if (said_.help) return ParseResult{ParseOutcome::kHelp, {}, {}};
    if (said_.version) return ParseResult{ParseOutcome::kVersion, {}, {}};
    return std::nullopt;
  }

  ParseResult Finish() {
    Options& options = said_.options;
    if (said_.test && said_.list) return UsageError("--test and --list exclude each other");
    // -d may go with -t or -l: both decode anyway.
    options.mode = said_.list         ? Mode::kList
                   : said_.test       ? Mode::kTest
                   : said_.decompress ? Mode::kDecompress
                                      : Mode::kCompress;
    const bool writes_output = !said_.test && !said_.list;
    if (!writes_output && (options.to_stdout || options.output_path))
      return UsageError("--test and --list write no output; drop --stdout and --output");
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

  std::span<const std::string_view> arguments_;
  std::size_t index_ = 0;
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
  -t, --test           decode each archive fully and report, writing nothing
  -l, --list           list archive size, distinct byte values, restored size
                       and ratio of each archive
  -q, --quiet          no progress line, no statistics
  -v, --verbose        sizes, ratio and speed of each FILE
  -h, --help           display this help and exit
  -V, --version        output version information and exit

Exit status is 0 on success, 1 when a FILE failed and 2 on wrong usage.
)";
}

std::string VersionText() { return "huf (Vorsel) " HUF_VERSION; }

}  // namespace vorsel::cli
