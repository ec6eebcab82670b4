// The Russian text of the error box for a failed run.
#pragma once

#include <QString>

#include "codec/codec_error.h"

namespace vorsel::commands {

// Names the file and what went wrong with it: for an I/O error the failed
// operation and the system's reason (own Russian texts for the common errno
// values, the system's text otherwise); for a damaged archive the detail of
// the damage; and own texts for a cancel, a source that changed during the
// run and a source too large to code.
QString ErrorText(const vorsel::codec::CodecError& error);

}  // namespace vorsel::commands
