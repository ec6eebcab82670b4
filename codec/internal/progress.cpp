/*
 * Turns a callback's false into a kCancelled exception; an empty callback never cancels.
 */
#include "codec/progress.h"

#include "codec/codec_error.h"

namespace vorsel::codec {

void ReportProgress(const Progress& progress, std::uint64_t done, std::uint64_t total) {
  if (progress && !progress(done, total)) throw CodecError(Reason::kCancelled);
}

}  // namespace vorsel::codec
