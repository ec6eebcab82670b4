// huf --codes: the code table of a FILE as aligned text or as CSV.
#pragma once

#include <string>

#include "cli/options.h"
#include "cli/progress_line.h"
#include "codec/code_listing.h"
#include "codec/progress.h"

namespace vorsel::cli {

// The table, one line per byte value: value in decimal and hex, the
// character (windows-1251, or a control name), count, share in %, code
// length and code; columns aligned, a header line first.
std::string CodeTableText(const codec::CodeListing& listing);

// The totals, one "name: value" line each.
std::string CodeTotalsText(const codec::CodeListing& listing);

// Counts `file` (a source, or an archive when its name ends in ".HUF" or
// `archive` is set, which is decoded to count) and prints in the `form`
// asked: the table as text with the totals on standard output, as CSV with
// the totals on standard error, or the tree as text or for Graphviz. Throws
// codec::CodecError naming the file, or "stdout" or "stderr" when the
// report cannot be written there.
void ReportCodes(const std::string& file, bool archive, Options::CodesForm form,
                 ProgressLine& progress_line, const codec::Progress& progress);

}  // namespace vorsel::cli
