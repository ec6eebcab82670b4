// A decoder written straight from the archive reader's rules, one bit at a
// time, as the yardstick for the fast decoder. Returns nullopt where the
// fast decoder must refuse the archive.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace vorsel::codec::fixtures {

// Checks the header, loads the node records into arrays indexed by position, then walks down from
// the root, left on a 1 bit and right on a 0, writing a symbol at each leaf.
inline std::optional<std::vector<std::uint8_t>> ReferenceDecode(
    const std::vector<std::uint8_t>& archive) {
  if (archive.size() < 6) return std::nullopt;
  if (archive[0] + archive[1] + archive[2] != 227) return std::nullopt;
  const int tail_bit_count = archive[3];
  if (tail_bit_count > 8) return std::nullopt;
  const int node_count = archive[4] * 256 + archive[5];
  if (node_count > 511) return std::nullopt;
  if (archive.size() < 6 + 8 * std::size_t(node_count)) return std::nullopt;

  int left[512], right[512], symbol[512];
  // A position that no record fills stays a leaf whose symbol is its own number.
  for (int p = 0; p < 512; ++p) {
    left[p] = -1;
    right[p] = -1;
    symbol[p] = p;
  }
  int first_node = 0;
  for (int r = 0; r < node_count; ++r) {
    const std::uint8_t* record = archive.data() + 6 + 8 * r;
    // Fields are big-endian and stored 300 too high: bytes 1 and 43 make 299, read as -1, no
    // child.
    const auto field = [&](int k) { return record[2 * k] * 256 + record[2 * k + 1] - 300; };
    const int p = field(0);
    if (p < 0 || p > 511) return std::nullopt;
    if (field(1) < -1 || field(1) > 511 || field(2) < -1 || field(2) > 511) return std::nullopt;
    left[p] = field(1);
    right[p] = field(2);
    symbol[p] = field(3);
    if (r == 0) first_node = p;
  }

  const std::size_t data_start = 6 + 8 * std::size_t(node_count);
  std::vector<std::uint8_t> out;
  // Tested before the root, so an archive with no nodes and no data gives empty output.
  if (archive.size() == data_start) return out;
  const int root = first_node + node_count - 1;
  if (node_count == 0 || root < 0 || root > 511) return std::nullopt;

  int current = root;
  for (std::size_t i = data_start; i < archive.size(); ++i) {
    const bool last = i + 1 == archive.size();
    // A tail count of 3 reads bits 2 to 0 of the last byte; 0 and 8 both read all eight.
    const int first_bit = last && tail_bit_count % 8 != 0 ? tail_bit_count - 1 : 7;
    for (int b = first_bit; b >= 0; --b) {
      const bool one = (archive[i] >> b) & 1;
      current = one ? left[current] : right[current];
      if (current == -1) return std::nullopt;
      // Only the child on the side of the bit just read decides.
      const bool leaf = one ? left[current] == -1 : right[current] == -1;
      if (leaf) {
        out.push_back(static_cast<std::uint8_t>(symbol[current]));
        current = root;
      }
    }
  }
  // A code cut short by the end of the data adds nothing and is not refused.
  return out;
}

}  // namespace vorsel::codec::fixtures
