// The Russian text of the error box for a failed run.
#pragma once

#include <QString>

#include "codec/codec_error.h"

namespace vorsel::commands {

// Names the file and what went wrong with it, all in Russian: for an I/O
// error the failed operation and the reason (own texts for the common errno
// values, the system's text otherwise, and for the codec's own refusals);
// for a damaged archive what is wrong with it, with its figures; and own
// texts for a cancel, a source that changed during the run and a source too
// large to code.
QString errorText(const vorsel::codec::CodecError& error);

}  // namespace vorsel::commands
