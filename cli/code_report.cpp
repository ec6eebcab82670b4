/*
 * Reports the Huffman codes of one input as a table, CSV, an indented tree or a DOT graph.
 * ReportCodes gets a listing from the input, by decoding an archive or by counting a plain file,
 * and hands it to the text builder of the form asked for. The builders here only return strings;
 * Print does the writing and turns a short write into a CodecError, which reaches the caller like
 * a codec failure.
 */
#include "cli/code_report.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "cli/code_tree_report.h"
#include "cli/input_file.h"
#include "cli/output_name.h"
#include "codec/byte_value_text.h"
#include "codec/code_listing_csv.h"
#include "codec/codec_error.h"

namespace vorsel::cli {
namespace {

constexpr const char* kStdoutName = "stdout";
constexpr const char* kStderrName = "stderr";

// Characters, not bytes: the windows-1251 letters take two bytes in UTF-8
// and one column on a terminal.
std::size_t Columns(const std::string& utf8) {
  std::size_t columns = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx, so masking with 0xC0 leaves 0x80 and they add
  // nothing: a two-byte letter counts as 1.
  for (const char c : utf8) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return columns;
}

std::string PadLeft(const std::string& text, std::size_t width) {
  const std::size_t columns = Columns(text);
  // The comparison comes first because the widths are unsigned: width - columns would wrap to a
  // huge count for a text wider than its column. Such a text is returned whole, not cut.
  return columns >= width ? text : std::string(width - columns, ' ') + text;
}

std::string PadRight(const std::string& text, std::size_t width) {
  const std::size_t columns = Columns(text);
  return columns >= width ? text : text + std::string(width - columns, ' ');
}

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Every report here is output the user asked for, standard error's too
// (--csv's totals): a full or failing stream fails the FILE.
void Print(std::FILE* stream, const std::string& text) {
  // An empty text passes, as 0 bytes of 0 are written. Success may mean only that the stream has
  // buffered the text.
  if (std::fwrite(text.data(), 1, text.size(), stream) != text.size())
    throw codec::CodecError(codec::Operation::kWrite, stream == stdout ? kStdoutName : kStderrName,
                            errno);
}

}  // namespace

std::string CodeTableText(const codec::CodeListing& listing) {
  const std::uint64_t total = listing.Totals().source_bytes;
  struct Line {
    std::string value, hex, character, count, share, length, code;
  };
  // The titles are the first line, so they are measured and padded like the rows, and an empty
  // listing still prints them.
  std::vector<Line> lines = {{"value", "hex", "char", "count", "share %", "length", "code"}};
  for (const codec::CodeRow& row : listing.rows) {
    // Two hex digits and the terminating null: 10 gives 0A, 255 gives FF.
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", row.value);
    lines.push_back({std::to_string(row.value), hex, codec::ByteValueText(row.value),
                     listing.counted ? std::to_string(row.count) : "-",
                     listing.counted ? codec::ShareText(row.count, total) : "-",
                     std::to_string(row.code.length), ShownCode(row.code)});
  }
  // Six widths for seven columns: the code comes last and is not padded, so a long one widens
  // nothing and lines get no trailing spaces.
  std::size_t widths[6] = {};
  for (const Line& line : lines) {
    const std::string* cells[6] = {&line.value, &line.hex,   &line.character,
                                   &line.count, &line.share, &line.length};
    for (int i = 0; i < 6; ++i) widths[i] = std::max(widths[i], Columns(*cells[i]));
  }
  std::string text;
  for (const Line& line : lines) {
    text += PadLeft(line.value, widths[0]) + "  " + PadRight(line.hex, widths[1]) + "  " +
            PadRight(line.character, widths[2]) + "  " + PadLeft(line.count, widths[3]) + "  " +
            PadLeft(line.share, widths[4]) + "  " + PadLeft(line.length, widths[5]) + "  " +
            line.code + "\n";
  }
  return text;
}

std::string CodeTotalsText(const codec::CodeListing& listing) {
  const codec::CodeTotals totals = listing.Totals();
  const auto line = [](const char* name, const std::string& value) {
    // The longest label, "average code length:", takes 20 columns, so 21 leaves one space before
    // its value.
    return PadRight(std::string(name) + ":", 21) + value + "\n";
  };
  std::string text = line("distinct values", std::to_string(totals.distinct_values));
  if (listing.counted) {
    text += line("source size", std::to_string(totals.source_bytes) + " bytes");
    text += line("entropy", Fixed(totals.entropy, 4) + " bits/byte");
    text += line("average code length", Fixed(totals.average_length, 4) + " bits/byte");
  }
  text += line("archive size", std::to_string(totals.archive_bytes) + " bytes (header " +
                                   std::to_string(totals.header_bytes) + ", node records " +
                                   std::to_string(totals.record_bytes) + ", data " +
                                   std::to_string(totals.data_bytes) + ")");
  // These are the rows where ShownCode gives the length in place of the bits.
  const auto long_codes =
      std::count_if(listing.rows.begin(), listing.rows.end(),
                    [](const codec::CodeRow& row) { return !codec::BitsKept(row.code); });
  if (long_codes != 0) {
    text += line("codes not shown", std::to_string(long_codes) + ", longer than " +
                                        std::to_string(codec::kMaxCodeLength) + " bits");
  }
  if (listing.counted) {
    text += line("order-0 bound", std::to_string(totals.order0_bound_bytes) + " bytes of data");
    // The efficiency is a fraction that may be absent: 0.9876 prints as 98.76 %, and no value as a
    // dash.
    text += line("efficiency",
                 totals.efficiency ? Fixed(100 * *totals.efficiency, 2) + " %" : std::string("-"));
  }
  return text;
}

void ReportCodes(const std::string& file, bool archive, Options::CodesForm form,
                 ProgressLine& progress_line, const codec::Progress& progress) {
  InputFile input(file, Passes::kTwo);
  progress_line.Start(input.name());
  // The name decides unless the caller forces an archive: a file is one if RestoredName can derive
  // a name from it. Standard input has no name to judge by, so without the flag it is read as
  // plain data.
  const bool is_archive = archive || (!IsStdin(file) && RestoredName(file).has_value());
  const codec::CodeListing listing = is_archive ? codec::CountArchiveCodes(input.source(), progress)
                                                : codec::ListSourceCodes(input.source(), progress);
  // Erased before any report is printed, so that the two don't mix on a terminal. When the listing
  // throws, this is skipped and RunOne's handlers erase the line.
  progress_line.Erase();
  const std::string heading = input.name() + ":\n";
  switch (form) {
    case Options::CodesForm::kTable:
      Print(stdout, heading + CodeTableText(listing) + "\n" + CodeTotalsText(listing));
      break;
    case Options::CodesForm::kCsv:
      // Standard output gets the CSV alone, without heading or totals, so that it can be piped
      // into another program.
      Print(stdout, codec::CodeListingCsv(listing));
      Print(stderr, heading + CodeTotalsText(listing));
      break;
    case Options::CodesForm::kTree:
      Print(stdout, heading + CodeTreeText(listing));
      break;
    case Options::CodesForm::kDot:
      // A graph per FILE: dot reads them one after another.
      Print(stdout, CodeTreeDot(listing, input.name()));
      break;
  }
  // A full disk may show only when the buffer is written out. Flushing here, before the next FILE,
  // ties the error to the report that caused it.
  if (std::fflush(stdout) != 0)
    throw codec::CodecError(codec::Operation::kWrite, kStdoutName, errno);
}

}  // namespace vorsel::cli
