/*
 * Writes a code listing as CSV text: the caller's header line, then for each row its value, count,
 * percentage of the source, code length and code bits.
 */
#include "codec/code_listing_csv.h"

#include <charconv>

namespace vorsel::codec {

std::string CodeBitsText(const Code& code) {
  if (!BitsKept(code)) return {};
  std::string bits;
  // Highest of the code's bits first, leading zeros kept: length 3 with bits 1 gives "001".
  for (std::uint32_t i = code.length; i > 0; --i) bits += (code.bits >> (i - 1) & 1) ? '1' : '0';
  return bits;
}

std::string ShareText(std::uint64_t count, std::uint64_t total) {
  const double percent =
      total == 0 ? 0.0 : 100.0 * static_cast<double>(count) / static_cast<double>(total);
  char text[32];
  // to_chars ignores the locale, so the decimal point can't turn into a comma and split the field;
  // 1 of 3 gives "33.3333".
  const auto end = std::to_chars(text, text + sizeof text, percent, std::chars_format::fixed, 4);
  return std::string(text, end.ptr);
}

std::string CodeListingCsv(const CodeListing& listing, const std::string& header) {
  const std::uint64_t total = listing.Totals().source_bytes;
  std::string csv = header + "\n";
  for (const CodeRow& row : listing.rows) {
    csv += std::to_string(row.value) + ',' + std::to_string(row.count) + ',' +
           ShareText(row.count, total) + ',' + std::to_string(row.code.length) + ',' +
           CodeBitsText(row.code) + '\n';
  }
  return csv;
}

}  // namespace vorsel::codec
