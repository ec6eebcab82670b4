// The texts of -v and -l. Ratios are always archive size over restored size,
// so one file shows the same number whichever way it went.
#pragma once

#include <cstdint>
#include <string>

namespace vorsel::cli {

// "55.0 %", or "-" when nothing was restored.
std::string FormatRatio(std::uint64_t archive_bytes, std::uint64_t restored_bytes);

// "FILE: 12345 -> 6789 bytes (55.0 %), 123.4 MB/s", the speed taken over the
// restored (uncompressed) side.
std::string StatisticsLine(const std::string& name, std::uint64_t bytes_in, std::uint64_t bytes_out,
                           bool compressed, double seconds);

// The head line of the -l table and one row of it.
std::string ListHeader();
std::string ListRow(std::uint64_t archive_bytes, int byte_values, std::uint64_t restored_bytes,
                    const std::string& name);
// The last line of a -l table of several archives, as gzip -l ends one: the
// sums of both sizes and their ratio, named "(totals)". Distinct values do
// not add up: "-".
std::string ListTotalsRow(std::uint64_t archive_bytes, std::uint64_t restored_bytes);

}  // namespace vorsel::cli
