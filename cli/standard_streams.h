// Standard input and output that the caller left closed (`huf <&-`).
#pragma once

namespace vorsel::cli {

struct ClosedStreams {
  bool input = false;
  bool output = false;
};

// Puts /dev/null on each of descriptors 0, 1 and 2 that is closed, so that
// no file opened later takes its number and is read, overwritten or written
// into by mistake (an unnamed temporary file copied into itself as
// "standard input", messages written into an archive), and tells which of
// standard input and output were closed: a run that needs them is refused.
ClosedStreams KeepStandardStreamsOpen();

}  // namespace vorsel::cli
