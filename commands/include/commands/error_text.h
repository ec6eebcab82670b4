// The Russian text of the error box for a failed run.
#pragma once

#include <QString>
#include <exception>

#include "codec/codec_error.h"

namespace vorsel::commands {

// Names the file and what went wrong with it, all in Russian: for an I/O
// error the failed operation and the reason (own texts for the common errno
// values, the system's text otherwise, and for the codec's own refusals);
// for a damaged archive what is wrong with it, with its figures; and own
// texts for a cancel, a source that changed during the run and a source too
// large to code.
QString errorText(const vorsel::codec::CodecError& error);

// The Russian text for whatever ended a run or a job: a CodecError as
// above; running out of memory, a system error (a thread that could not
// start) or anything else, each naming `path`, the file of the run, when
// it is not empty.
QString failureText(const std::exception_ptr& failure, const QString& path);

}  // namespace vorsel::commands
