// huf: compresses and restores ".HUF" archives from the command line.
#include <unistd.h>

#include <cstdio>
#include <string_view>
#include <vector>

#include "cli/file_actions.h"
#include "cli/interrupt.h"
#include "cli/options.h"
#include "cli/progress_line.h"
#include "cli/standard_streams.h"

int main(int argc, char** argv) {
  using namespace vorsel::cli;
  const ClosedStreams closed = KeepStandardStreamsOpen();
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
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
  ProgressLine progress(stderr, !parsed.options.quiet && ::isatty(STDERR_FILENO));
  const int status = FileActions(parsed.options, progress, closed).RunAll();
  ReraiseInterrupt();
  return status;
}
