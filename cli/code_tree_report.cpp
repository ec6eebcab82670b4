#include "cli/code_tree_report.h"

#include <vector>

#include "codec/byte_value_text.h"
#include "codec/code_listing_csv.h"

namespace vorsel::cli {
namespace {

// The nodes from the root, each parent before its children and the bit 1
// before the bit 0, with their depth and the bit that led to them ('\0'
// for the root). An explicit stack: a tree can be 255 levels deep.
struct Visit {
  int node;
  int depth;
  char bit;
};

std::vector<Visit> PreOrder(const codec::CodeListing& listing) {
  std::vector<Visit> order;
  if (listing.root == codec::kNoChild) return order;
  std::vector<Visit> pending = {{listing.root, 0, '\0'}};
  while (!pending.empty()) {
    const Visit at = pending.back();
    pending.pop_back();
    order.push_back(at);
    const codec::CodeTreeNode& node = listing.nodes[at.node];
    if (node.one_child == codec::kNoChild) continue;
    pending.push_back({node.zero_child, at.depth + 1, '0'});
    pending.push_back({node.one_child, at.depth + 1, '1'});
  }
  return order;
}

// Inside a DOT string only the quote and the backslash need escaping.
std::string DotEscaped(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '"' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// Built by appending: GCC 12 warns falsely (-Wrestrict) on a character
// added to a temporary string.
std::string DotQuoted(const std::string& text) {
  std::string quoted = "\"";
  quoted.append(DotEscaped(text)).append("\"");
  return quoted;
}

std::string DotName(const codec::CodeTreeNode& node) {
  std::string name = "n";
  return name.append(std::to_string(node.position));
}

}  // namespace

std::string ShownCode(const codec::Code& code) {
  if (codec::BitsKept(code)) return codec::CodeBitsText(code);
  std::string text = "(";
  return text.append(std::to_string(code.length)).append(" bits, not shown)");
}

std::string CodeTreeText(const codec::CodeListing& listing) {
  if (listing.root == codec::kNoChild) return "no tree (empty file)\n";
  std::string text;
  for (const Visit& at : PreOrder(listing)) {
    const codec::CodeTreeNode& node = listing.nodes[at.node];
    text += std::string(2 * at.depth, ' ');
    if (at.bit != '\0') text.append(1, at.bit).append(": ");
    text += "weight " + std::to_string(node.weight);
    if (node.value != -1) {
      const auto value = static_cast<std::uint8_t>(node.value);
      text += ", value " + std::to_string(value) + " " + codec::ByteValueText(value) + ", code " +
              ShownCode(node.prefix);
    }
    text += '\n';
  }
  return text;
}

std::string CodeTreeDot(const codec::CodeListing& listing, const std::string& name) {
  std::string dot = "digraph " + DotQuoted(name) + " {\n";
  for (const Visit& at : PreOrder(listing)) {
    const codec::CodeTreeNode& node = listing.nodes[at.node];
    const std::string weight = std::to_string(node.weight);
    if (node.value == -1) {
      dot += "  " + DotName(node) + " [shape=ellipse, label=" + DotQuoted(weight) + "];\n";
      const std::pair<int, char> edges[] = {{node.one_child, '1'}, {node.zero_child, '0'}};
      for (const auto& [child, bit] : edges) {
        dot += "  " + DotName(node) + " -> " + DotName(listing.nodes[child]) + " [label=\"" + bit +
               "\"];\n";
      }
    } else {
      const auto value = static_cast<std::uint8_t>(node.value);
      // "\n" is DOT's own line break inside a label.
      dot += "  " + DotName(node) + " [shape=box, label=\"" +
             DotEscaped(std::to_string(value) + " " + codec::ByteValueText(value)) + "\\n" +
             weight + "\"];\n";
    }
  }
  return dot + "}\n";
}

}  // namespace vorsel::cli
