// huf: compresses and restores ".HUF" archives from the command line.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/file_actions.h"
#include "cli/interrupt.h"
#include "cli/options.h"
#include "cli/platform/standard_streams.h"
#include "cli/progress_line.h"

namespace {

int RunHuf(const std::vector<std::string>& argument_texts, vorsel::cli::ClosedStreams closed) {
  using namespace vorsel::cli;
  const std::vector<std::string_view> arguments(argument_texts.begin(), argument_texts.end());
  const ParseResult parsed = ParseOptions(arguments);
  switch (parsed.outcome) {
    case ParseOutcome::kHelp:
      std::fwrite(HelpText().data(), 1, HelpText().size(), stdout);
      return 0;
    case ParseOutcome::kVersion:
      std::printf("%s\n", VersionText().c_str());
      return 0;
    case ParseOutcome::kUsageError:
      std::fprintf(stderr, "huf: %s\nTry 'huf --help'.\n", parsed.error.c_str());
      return 2;
    case ParseOutcome::kRun:
      break;
  }
  CatchInterrupts();
  ProgressLine progress(stderr, !parsed.options.quiet && IsTerminal(StandardStream::kError));
  return FileActions(parsed.options, progress, closed).RunAll();
}

}  // namespace

int main(int argc, char** argv) {
  int status = 0;
  {
    const vorsel::cli::StandardStreams streams;
    status = RunHuf(vorsel::cli::Utf8Arguments(argc, argv), streams.closed());
  }
  vorsel::cli::ReraiseInterrupt();
  return status;
}
