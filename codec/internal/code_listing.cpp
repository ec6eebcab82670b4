/*
 * Lists a code's rows, tree nodes and merges, either by counting a source and building its tree or
 * by reading an archive's node table. An archive's listing starts without counts; CountDataPart
 * decodes the data part into a histogram and fills in row counts and node weights. ArchiveMerges
 * then builds a tree from those counts and returns its merges only if it matches the listed one.
 * Nodes in a listing refer to each other by index into its node vector, and keep their table
 * position beside that.
 */
#include "codec/code_listing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "codec/archive_format.h"
#include "codec/archive_reader.h"
#include "codec/byte_sink.h"
#include "codec/codec_error.h"
#include "counts_source.h"
#include "tree_shape.h"

namespace vorsel::codec {
namespace {

CodecError NotATree(const ByteSource& source, Reason reason, std::int64_t figure = 0) {
  return CodecError(reason, source.name(), figure);
}

// The nodes of the tree in preorder from the root: every parent before its
// children, so prefixes run forwards and weights backwards.
std::vector<int> PreOrder(const std::vector<CodeTreeNode>& nodes, int root) {
  std::vector<int> order;
  std::vector<int> pending = {root};
  while (!pending.empty()) {
    const int at = pending.back();
    pending.pop_back();
    order.push_back(at);
    // Only the one child is tested and the zero child is then taken on trust, so an inner node
    // must have both.
    if (nodes[at].one_child == kNoChild) continue;
    pending.push_back(nodes[at].zero_child);
    pending.push_back(nodes[at].one_child);
  }
  return order;
}

// Gives every node the bits that lead to it. A path longer than a Code
// holds, which only a hand-made archive has (a restore follows it all the
// same), keeps its length and drops its bits.
void FillPrefixes(std::vector<CodeTreeNode>& nodes, int root) {
  for (const int at : PreOrder(nodes, root)) {
    const CodeTreeNode& node = nodes[at];
    if (node.one_child == kNoChild) continue;
    const std::uint32_t length = node.prefix.length + 1;
    // Length grows by one per level, so all descendants of such a node end up here too and no
    // later shift works on dropped bits.
    if (length > kMaxCodeLength) {
      nodes[node.one_child].prefix = nodes[node.zero_child].prefix = {0, length};
      continue;
    }
    // A node with prefix 10 gives its one child 101 and its zero child 100, both of length 3.
    const std::uint64_t bits = node.prefix.bits << 1;
    nodes[node.one_child].prefix = {bits | 1, length};
    nodes[node.zero_child].prefix = {bits, length};
  }
}

// Counts every restored byte by value, in four tables taken in turn, so that
// a run of one value does not wait on a single counter.
class HistogramSink final : public ByteSink {
 public:
  void Write(std::span<const std::uint8_t> bytes) override {
    std::size_t i = 0;
    // Ten bytes make two rounds over the four lanes, and the last two go to lane 0; Counts() adds
    // the lanes up, so the split does not show.
    for (; i + kLanes <= bytes.size(); i += kLanes) {
      for (std::size_t lane = 0; lane < kLanes; ++lane) ++lanes_[lane][bytes[i + lane]];
    }
    for (; i < bytes.size(); ++i) ++lanes_[0][bytes[i]];
  }
  const std::string& name() const override { return name_; }
  std::array<std::uint64_t, kByteValues> Counts() const {
    std::array<std::uint64_t, kByteValues> counts{};
    for (const auto& lane : lanes_) {
      for (int v = 0; v < kByteValues; ++v) counts[v] += lane[v];
    }
    return counts;
  }

 private:
  static constexpr std::size_t kLanes = 4;
  std::string name_ = "counts";
  std::array<std::array<std::uint64_t, kByteValues>, kLanes> lanes_{};
};

}  // namespace

CodeTotals CodeListing::Totals() const {
  CodeTotals totals;
  totals.distinct_values = static_cast<int>(rows.size());
  std::uint64_t code_bits = 0;
  for (const CodeRow& row : rows) {
    totals.source_bytes += row.count;
    code_bits += row.count * row.code.length;
  }
  if (totals.source_bytes != 0) {
    const double bytes = static_cast<double>(totals.source_bytes);
    for (const CodeRow& row : rows) {
      // The logarithm of 0 is minus infinity, and 0 times that is NaN, which would spoil the sum.
      if (row.count == 0) continue;
      const double share = static_cast<double>(row.count) / bytes;
      totals.entropy -= share * std::log2(share);
    }
    totals.average_length = static_cast<double>(code_bits) / bytes;
    // Counts 3 and 1 with one-bit codes give an entropy of about 0.811 bits, an average length of
    // 1 and an efficiency of 0.811; the bound is 4 × 0.811 / 8, rounded up to 1 byte.
    totals.order0_bound_bytes = static_cast<std::uint64_t>(std::ceil(bytes * totals.entropy / 8));
    if (totals.average_length > 0) totals.efficiency = totals.entropy / totals.average_length;
  }
  totals.header_bytes = kHeaderSize;
  totals.record_bytes = std::uint64_t{kRecordSize} * nodes.size();
  totals.archive_bytes = archive_bytes;
  totals.data_bytes = archive_bytes - totals.header_bytes - totals.record_bytes;
  return totals;
}

CodeListing ListSourceCodes(ByteSource& source, const Progress& progress) {
  CoderTables tables;
  tables.CountFrequencies(source, progress);
  tables.SortRange(0, 255);
  MergeRecorder merges;
  tables.BuildTree(merges.Observer());
  tables.AssignCodes();

  CodeListing listing;
  listing.counted = true;
  for (int v = 0; v < kByteValues; ++v) {
    const std::uint64_t count = tables.FrequencyTable()[v];
    if (count != 0)
      listing.rows.push_back({static_cast<std::uint8_t>(v), count, tables.CodeTable()[v]});
  }
  // The size is computed, nothing is encoded. Code bits round up to whole bytes: 9 bits take (9 +
  // 7) / 8 = 2.
  listing.archive_bytes = kHeaderSize + std::uint64_t{kRecordSize} * tables.NodeCount() +
                          (tables.EncodedBitCount() + 7) / 8;
  if (tables.LeafCount() == 0) return listing;

  const NodeTable& table = tables.nodes();
  const int first = tables.FirstTreePosition();
  // The loop below lists positions from `first` without gaps, so an index is a plain difference:
  // with `first` 250, position 253 becomes 3. kNoChild has to pass through unchanged to keep
  // marking leaves.
  const auto index_of = [first](int position) {
    return position == kNoChild ? kNoChild : position - first;
  };
  for (int p = first; p < tables.NodeEnd(); ++p) {
    CodeTreeNode node;
    node.position = p;
    node.weight = static_cast<std::uint64_t>(table.Weight[p]);
    node.one_child = index_of(table.LeftChild[p]);
    node.zero_child = index_of(table.RightChild[p]);
    if (node.one_child == kNoChild) node.value = table.Symbol[p];
    listing.nodes.push_back(node);
  }
  listing.root = tables.NodeEnd() - 1 - first;
  FillPrefixes(listing.nodes, listing.root);
  // Taken by value, because its positions are rewritten to indexes before it moves into the
  // listing.
  for (MergeStep step : merges.Steps(tables)) {
    step.one = index_of(step.one);
    step.zero = index_of(step.zero);
    step.created = index_of(step.created);
    for (int& root : step.roots) root = index_of(root);
    listing.merges.push_back(std::move(step));
  }
  return listing;
}

CodeListing ListArchiveCodes(ByteSource& source) {
  source.Seek(0);
  return ListTreeCodes(ReadNodeTable(source), source);
}

// Takes only the length and the name from `source`. Rows get count 0 until CountDataPart fills
// them.
CodeListing ListTreeCodes(const DecoderTree& tree, const ByteSource& source) {
  CodeListing listing;
  listing.archive_bytes = source.Length();
  if (tree.NodeCount == 0) return listing;
  const TreeShape shape = InspectTree(tree);
  // The code below follows child positions without checking them, so a faulty tree has to stop
  // here.
  if (shape.fault) throw NotATree(source, *shape.fault, shape.fault_node);
  const std::array<bool, kTablePositions>& reached = shape.reached;

  std::array<int, kTablePositions> index_of;
  index_of.fill(kNoChild);
  std::array<bool, kByteValues> value_seen{};
  for (int p = 0; p < kTablePositions; ++p) {
    // Skipped positions make indexes fall behind positions: if 3, 5 and 6 are reached, position 5
    // gets index 1.
    if (!reached[p]) continue;
    index_of[p] = static_cast<int>(listing.nodes.size());
    CodeTreeNode node;
    node.position = p;
    if (tree.LeftChild[p] == kNoChild) {
      // The decoder emits the low eight bits of a leaf's Symbol.
      node.value = static_cast<std::uint8_t>(tree.Symbol[p]);
      // Counts are looked up by value, so a second leaf of the same value would have its bytes
      // counted twice in the weights.
      if (value_seen[node.value]) throw NotATree(source, Reason::kTwoLeaves, node.value);
      value_seen[node.value] = true;
    }
    listing.nodes.push_back(node);
  }
  // Links need a second pass: a child may lie at a higher position than its parent and have no
  // index yet during the first.
  for (CodeTreeNode& node : listing.nodes) {
    if (node.value != -1) continue;
    node.one_child = index_of[tree.LeftChild[node.position]];
    node.zero_child = index_of[tree.RightChild[node.position]];
  }
  listing.root = index_of[tree.RootNode];
  FillPrefixes(listing.nodes, listing.root);
  for (const CodeTreeNode& node : listing.nodes) {
    if (node.value != -1)
      listing.rows.push_back({static_cast<std::uint8_t>(node.value), 0, node.prefix});
  }
  // The nodes came in table order; rows go by byte value, as in ListSourceCodes.
  std::sort(listing.rows.begin(), listing.rows.end(),
            [](const CodeRow& a, const CodeRow& b) { return a.value < b.value; });
  return listing;
}

// Returns no merges for an uncounted or empty listing, or when the rebuilt tree differs.
std::vector<MergeStep> ArchiveMerges(const CodeListing& counted) {
  if (!counted.counted || counted.root == kNoChild) return {};
  std::array<std::uint64_t, kByteValues> counts{};
  for (const CodeRow& row : counted.rows) counts[row.value] = row.count;
  CountsSource source(counts);
  const CodeListing built = ListSourceCodes(source);
  // Weights are left out, since equal trees over the same counts have equal weights.
  const auto same = [](const CodeTreeNode& a, const CodeTreeNode& b) {
    return a.position == b.position && a.one_child == b.one_child && a.zero_child == b.zero_child &&
           a.value == b.value;
  };
  // Also fails on different lengths, as when a listed leaf's byte never occurs: the rebuilt tree
  // has no leaf for it.
  if (!std::equal(built.nodes.begin(), built.nodes.end(), counted.nodes.begin(),
                  counted.nodes.end(), same))
    return {};
  return built.merges;
}

CodeListing CountArchiveCodes(ByteSource& source, const Progress& progress) {
  CodeListing listing = ListArchiveCodes(source);
  source.Seek(0);
  // ListArchiveCodes does not hand out its tree, so the table is read again for the decoder.
  const DecoderTree tree = ReadNodeTable(source);
  CountDataPart(listing, tree, source, progress);
  return listing;
}

// `listing` must have been made from this same `tree`. It is changed only after decoding, so an
// exception from the decoder leaves it as it was.
void CountDataPart(CodeListing& listing, const DecoderTree& tree, ByteSource& source,
                   const Progress& progress, unsigned threads) {
  HistogramSink histogram;
  DecodeDataPart(tree, source, histogram, progress, threads);
  // A stream knows its length only now.
  listing.archive_bytes = source.Length();
  const std::array<std::uint64_t, kByteValues> counts = histogram.Counts();

  listing.counted = true;
  std::vector<CodeRow> present;
  for (CodeRow& row : listing.rows) {
    row.count = counts[row.value];
    // A leaf whose byte never occurs loses its row but stays among the nodes with weight 0.
    if (row.count != 0) present.push_back(row);
  }
  listing.rows = std::move(present);
  if (listing.root == kNoChild) return;
  const std::vector<int> order = PreOrder(listing.nodes, listing.root);
  // Going backwards, both children have their weights before the parent adds them: leaves of 3 and
  // 1 give 4.
  for (auto at = order.rbegin(); at != order.rend(); ++at) {
    CodeTreeNode& node = listing.nodes[*at];
    node.weight = node.value != -1 ? counts[node.value]
                                   : listing.nodes[node.one_child].weight +
                                         listing.nodes[node.zero_child].weight;
  }
}

}  // namespace vorsel::codec
