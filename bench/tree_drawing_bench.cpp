// How long the code-table window takes to draw a 256-leaf tree: the scene
// of «Схема дерева» built and its first picture painted at the window's
// size, then the same tree at the last and the first step of «Построение»,
// each against the expandable list of the «Дерево» tab filled with the same
// tree, measured in the same run. Medians of --repeat N runs (default 9).
//
//   build/bin/vorsel_tree_bench [--repeat N]
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "codec/byte_source.h"
#include "codec/code_listing.h"
#include "timing.h"
#include "ui/code_table/code_tree.h"
#include "ui/code_table/merge_steps_tab.h"
#include "ui/code_table/tree_diagram_tab.h"
#include "ui/code_table/tree_scene.h"
#include "ui/code_table/tree_view.h"

namespace vorsel::bench {
namespace {

// The size of the window's drawing area on an 800-pixel screen.
const QSize kViewSize(840, 560);

struct Tree {
  const char* name;
  codec::CodeListing listing;
};

codec::CodeListing ListingOf(const std::vector<std::uint8_t>& bytes) {
  codec::MemorySource source(bytes);
  return codec::ListSourceCodes(source);
}

// Every value once: the widest tree, 8 levels.
std::vector<std::uint8_t> EqualCounts() {
  std::vector<std::uint8_t> bytes;
  for (int v = 0; v < 256; ++v) bytes.push_back(static_cast<std::uint8_t>(v));
  return bytes;
}

// Counts falling as 1/rank, as in text.
std::vector<std::uint8_t> TextLikeCounts() {
  std::vector<std::uint8_t> bytes;
  for (int v = 0; v < 256; ++v)
    bytes.insert(bytes.end(), 200000 / (v + 1) + 1, static_cast<std::uint8_t>(v));
  return bytes;
}

// 226 values once and 30 with Fibonacci counts on top: a deeper tree.
std::vector<std::uint8_t> DeepCounts() {
  std::vector<std::uint8_t> bytes;
  for (int v = 0; v < 226; ++v) bytes.push_back(static_cast<std::uint8_t>(v));
  std::size_t a = 1, b = 2;
  for (int v = 226; v < 256; ++v) {
    bytes.insert(bytes.end(), b, static_cast<std::uint8_t>(v));
    const std::size_t next = a + b;
    a = b;
    b = next;
  }
  return bytes;
}

double PaintSeconds(ui::TreeView& view) {
  QImage image(kViewSize, QImage::Format_RGB32);
  return SecondsOf([&] {
    QPainter painter(&image);
    view.render(&painter);
  });
}

struct Figures {
  std::vector<double> diagram, steps_last, steps_first, list;
};

}  // namespace

int Run(int repeat) {
  const Tree trees[] = {{"equal", ListingOf(EqualCounts())},
                        {"text-like", ListingOf(TextLikeCounts())},
                        {"deep", ListingOf(DeepCounts())}};
  std::printf("%-10s %6s %6s | %12s %12s %12s | %12s\n", "tree", "leaves", "depth", "diagram ms",
              "last step ms", "first step ms", "list ms");
  for (const Tree& tree : trees) {
    Figures figures;
    for (int run = 0; run < repeat; ++run) {
      ui::TreeDiagramTab diagram;
      diagram.resize(kViewSize);
      figures.diagram.push_back(SecondsOf([&] { diagram.setListing(tree.listing, QString()); }) +
                                PaintSeconds(*diagram.view()));

      ui::MergeStepsTab steps;
      steps.resize(kViewSize);
      figures.steps_last.push_back(SecondsOf([&] { steps.setListing(tree.listing); }));
      figures.steps_first.push_back(SecondsOf([&] { steps.showStep(0); }));

      ui::CodeTree list;
      list.resize(kViewSize);
      figures.list.push_back(SecondsOf([&] {
        list.setListing(tree.listing);
        QImage image(kViewSize, QImage::Format_RGB32);
        QPainter painter(&image);
        list.render(&painter);
      }));
    }
    int leaves = 0;
    std::uint32_t depth = 0;
    for (const codec::CodeRow& row : tree.listing.rows) {
      ++leaves;
      depth = std::max(depth, row.code.length);
    }
    std::printf("%-10s %6d %6u | %12.1f %12.1f %12.1f | %12.1f\n", tree.name, leaves, depth,
                1000 * Median(figures.diagram), 1000 * Median(figures.steps_last),
                1000 * Median(figures.steps_first), 1000 * Median(figures.list));
  }
  return 0;
}

}  // namespace vorsel::bench

int main(int argc, char** argv) {
  // Drawn off screen unless a display is asked for.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int repeat = 9;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) {
      repeat = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: vorsel_tree_bench [--repeat N]\n");
      return 2;
    }
  }
  return vorsel::bench::Run(repeat);
}
