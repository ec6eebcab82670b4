// How huf meets its console and its standard streams on each system.
#pragma once

#include <string>
#include <vector>

#include "codec/platform/file_system.h"

namespace vorsel::cli {

enum class StandardStream { kInput, kOutput, kError };

// True when `stream` is a terminal (a console window on Windows; the NUL
// device is none, although the C runtime's isatty says it is).
bool IsTerminal(StandardStream stream);
// The same for any open file (a device named with -o).
bool IsTerminal(codec::platform::NativeFile file);
// True when `path` names a terminal (/dev/tty, /dev/stdin at a terminal),
// which a FILE reads as standard input. Only a character device is opened
// to ask: opening a FIFO would let its writer go on.
bool NamesTerminal(const std::string& path);

// The standard streams that the caller left closed (`huf <&-`).
struct ClosedStreams {
  bool input = false;
  bool output = false;
  bool error = false;
};

// For its lifetime, the standard streams carry bytes unchanged (no CR LF
// translation, no end at a 0x1A byte) and a console shows the UTF-8 of
// huf's messages as text.
//
// It first puts the null device on each of standard input, output and
// error that is closed, so that no file opened later takes its place and is
// read, overwritten or written into by mistake (an unnamed temporary file
// copied into itself as "standard input", messages written into an
// archive). `closed()` tells which were: a run that needs them is refused.
class StandardStreams {
 public:
  StandardStreams();
  ~StandardStreams();
  StandardStreams(const StandardStreams&) = delete;
  StandardStreams& operator=(const StandardStreams&) = delete;

  const ClosedStreams& closed() const { return closed_; }

 private:
  ClosedStreams closed_;
  // The console's code page, to restore on Windows.
  [[maybe_unused]] unsigned console_code_page_ = 0;
};

// The arguments after the program name, in UTF-8 (on Windows read as
// UTF-16 from the system, so that any file name comes through).
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Where a copy of standard input goes: $TMPDIR or /tmp, the user's
// temporary folder on Windows.
std::string TemporaryFolder();
// What the user sets to choose that folder, for messages: "TMPDIR"; "TEMP"
// on Windows.
const char* TemporaryFolderSetting();

}  // namespace vorsel::cli
