// The code table as CSV, the same from huf and from the window: a header
// line "value,count,share,length,code", then one line per row of the
// listing. Numbers are written without the user's locale, so a spreadsheet
// anywhere reads them alike.
// Functions of their arguments alone: any thread may call them.
#pragma once

#include <cstdint>
#include <string>

#include "codec/code_listing.h"

namespace vorsel::codec {

inline constexpr const char* kCsvHeader = "value,count,share,length,code";

// A code as its bits, first step from the root first: "011"; empty for an
// empty code, and for one whose bits a listing does not keep.
std::string CodeBitsText(const Code& code);

// `count` as a percentage of `total` with four decimals and a point: "45.4545";
// "0.0000" when the total is 0.
std::string ShareText(std::uint64_t count, std::uint64_t total);

// `header`, then value in decimal, count, share in %, code length, code
// bits; lines end in "\n". The window gives its header in Russian.
std::string CodeListingCsv(const CodeListing& listing, const std::string& header = kCsvHeader);

}  // namespace vorsel::codec
