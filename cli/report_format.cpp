/*
 * Builds the statistics line of a run and the rows of an archive listing. The header and both
 * kinds of row share column widths of 12, 8, 12 and 9, so a width changed in one has to change in
 * the others.
 */
#include "cli/report_format.h"

#include <algorithm>
#include <cstdio>

namespace vorsel::cli {
namespace {

// The arguments pass through C varargs, so each must match its conversion: hence the casts for
// %llu and c_str() for %s.
template <typename... Arguments>
std::string Format(const char* format, Arguments... arguments) {
  // This call only measures; the second one writes, with one more byte for the terminating zero.
  const int length = std::snprintf(nullptr, 0, format, arguments...);
  std::string text(static_cast<std::size_t>(length), '\0');
  std::snprintf(text.data(), text.size() + 1, format, arguments...);
  return text;
}

}  // namespace

std::string FormatRatio(std::uint64_t archive_bytes, std::uint64_t restored_bytes) {
  // Without restored bytes there is nothing to divide by. Otherwise 250 archive bytes for 1000
  // restored give "25.0 %".
  if (restored_bytes == 0) return "-";
  return Format("%.1f %%",
                static_cast<double>(archive_bytes) * 100.0 / static_cast<double>(restored_bytes));
}

std::string StatisticsLine(const std::string& name, std::uint64_t bytes_in, std::uint64_t bytes_out,
                           bool compressed, double seconds) {
  // The ratio and speed refer to restored bytes in both directions: 1000 -> 250 when compressing
  // and 250 -> 1000 when restoring both show 25.0 %.
  const std::uint64_t archive = compressed ? bytes_out : bytes_in;
  const std::uint64_t restored = compressed ? bytes_in : bytes_out;
  // A run too short for the clock still gets a finite speed.
  const double megabytes_per_second = static_cast<double>(restored) / 1e6 / std::max(seconds, 1e-6);
  return Format("%s: %llu -> %llu bytes (%s), %.1f MB/s", name.c_str(),
                static_cast<unsigned long long>(bytes_in),
                static_cast<unsigned long long>(bytes_out), FormatRatio(archive, restored).c_str(),
                megabytes_per_second);
}

std::string ListHeader() { return "     archive   values     restored     ratio  name"; }

std::string ListRow(std::uint64_t archive_bytes, int byte_values, std::uint64_t restored_bytes,
                    const std::string& name) {
  return Format("%12llu %8d %12llu %9s  %s", static_cast<unsigned long long>(archive_bytes),
                byte_values, static_cast<unsigned long long>(restored_bytes),
                FormatRatio(archive_bytes, restored_bytes).c_str(), name.c_str());
}

std::string ListTotalsRow(std::uint64_t archive_bytes, std::uint64_t restored_bytes) {
  return Format("%12llu %8s %12llu %9s  %s", static_cast<unsigned long long>(archive_bytes), "-",
                static_cast<unsigned long long>(restored_bytes),
                FormatRatio(archive_bytes, restored_bytes).c_str(), "(totals)");
}

}  // namespace vorsel::cli
