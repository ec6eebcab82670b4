// huf: compresses and restores ".HUF" archives from the command line.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "cli/file_actions.h"
#include "cli/interrupt.h"
#include "cli/options.h"
#include "cli/platform/stack_room.h"
#include "cli/platform/standard_streams.h"
#include "cli/progress_line.h"

namespace {

// Writes `text` to standard output; a full or closed one is an error, as
// for any report.
int PrintReport(std::string_view text, bool closed) {
  if (closed) {
    std::fputs("huf: stdout: is closed; nowhere to write\n", stderr);
    return 1;
  }
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
    return 0;
  std::fprintf(stderr, "huf: stdout: write error: %s\n", std::strerror(errno));
  return 1;
}

int RunHuf(const std::vector<std::string>& argument_texts, vorsel::cli::ClosedStreams closed,
           vorsel::cli::InterruptHold& hold) {
  using namespace vorsel::cli;
  const std::vector<std::string_view> arguments(argument_texts.begin(), argument_texts.end());
  const ParseResult parsed = ParseOptions(arguments);
  switch (parsed.outcome) {
    case ParseOutcome::kHelp:
      return PrintReport(HelpText(), closed.output);
    case ParseOutcome::kVersion:
      return PrintReport(VersionText() + "\n", closed.output);
    case ParseOutcome::kUsageError:
      std::fprintf(stderr, "huf: %s\nTry 'huf --help'.\n", parsed.error.c_str());
      return 2;
    case ParseOutcome::kRun:
      break;
  }
  if (parsed.options.verbose && parsed.options.level_given)
    std::fputs("huf: compression levels are ignored: the format has one code\n", stderr);
  CatchInterrupts();
  ProgressLine progress(stderr, !parsed.options.quiet && IsTerminal(StandardStream::kError));
  return FileActions(parsed.options, progress, closed, hold).RunAll();
}

// Every file's run catches its own errors; this is for what comes before
// and after them (memory for the arguments, a thread of the system), so
// that nothing ends in an abort.
int RunGuarded(int argc, char** argv, vorsel::cli::InterruptHold& hold) {
  try {
    const vorsel::cli::StandardStreams streams;
    return RunHuf(vorsel::cli::Utf8Arguments(argc, argv), streams.closed(), hold);
  } catch (const std::bad_alloc&) {
    std::fputs("huf: out of memory\n", stderr);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "huf: %s\n", error.what());
  } catch (...) {
    std::fputs("huf: unexpected error\n", stderr);
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  vorsel::cli::EndTerminatedRunsQuietly();
  // Outlives the run: signals held after the last output stay held to the
  // exit, which then has the run's status.
  vorsel::cli::InterruptHold hold;
  const int status = vorsel::cli::RunWithStackRoom([&] { return RunGuarded(argc, argv, hold); });
  if (!hold.held()) vorsel::cli::ReraiseInterrupt();
  return status;
}
