/*
 * Builds the benchmark's input files in memory, byte for byte from a size and a seed. A generator
 * makes one Random from its seed and draws all its choices from it in sequence, so adding,
 * dropping or reordering a draw changes the bytes that follow. WeightedChoice turns such draws
 * into uneven frequencies, ExecutableWriter appends machine-code-like regions for two of the
 * generators, and ValueNoise supplies smooth brightness for the photograph. Generators that append
 * variable-length pieces run until they reach the requested size and then cut the excess.
 * BenchmarkCorpus ties names, sizes and seeds to these functions without running them.
 */
#include "corpus.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

namespace vorsel::bench {
namespace {

// xoshiro256** seeded through splitmix64: fast, and the same sequence on
// every platform, which std::rand and the std distributions do not promise.
class Random {
 public:
  // The seed is taken by value and SplitMix advances that copy by reference, so the four state
  // words differ although they come from one number.
  explicit Random(std::uint64_t seed) {
    for (std::uint64_t& word : state_) word = SplitMix(seed);
  }

  // The result is computed from state_[1] before the state moves on, and `shifted` keeps the old
  // state_[1] because that word is overwritten before the value is needed. The order of the xor
  // steps is part of the algorithm; swapping two of them gives another sequence and so other
  // files.
  std::uint64_t Next() {
    const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    const std::uint64_t shifted = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= shifted;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
  }

  // A value in 0..bound-1 for bound <= 2^32, by multiplying 32 random bits
  // instead of taking a remainder.
  std::uint32_t Below(std::uint32_t bound) {
    // The 64-bit product cannot overflow, as both factors are below 2^32. With bound 10 and upper
    // bits 0x80000000 the product is 0x500000000, whose upper half is 5. A bound of 0 yields 0.
    return static_cast<std::uint32_t>(((Next() >> 32) * bound) >> 32);
  }

 private:
  // k must be 1 to 63: with 0 the right shift would be by 64, which is undefined for a 64-bit
  // value. The callers pass 7 and 45.
  static std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  // Advances the caller's x by a fixed odd step and returns a scrambled copy, so repeated calls on
  // the same variable walk through a sequence.
  static std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
  }

  // Must not be all zero, since Next would then return 0 for ever.
  std::array<std::uint64_t, 4> state_;
};

// Draws indices with the given relative weights.
class WeightedChoice {
 public:
  // Stores running sums scaled to the range of a draw. Weights {50, 10, 15, 10, 10, 5} give a
  // first threshold of 0.5 * 2^32 and a second of 0.6 * 2^32. They need not add up to 100, because
  // each sum is divided by the total. The list must not be empty, as the last threshold is written
  // without a check.
  explicit WeightedChoice(const std::vector<double>& weights) {
    double total = 0;
    for (double weight : weights) total += weight;
    double running = 0;
    for (double weight : weights) {
      running += weight;
      thresholds_.push_back(static_cast<std::uint64_t>(running / total * kScale));
    }
    // Rounding must not leave the top of the range without an index.
    thresholds_.back() = static_cast<std::uint64_t>(kScale);
  }

  // Finds the first threshold above the point, which is the index whose share of the range holds
  // it. The point is at most 2^32 - 1 and the last threshold is 2^32, so the search never runs off
  // the end. Each call uses up exactly one Next.
  std::size_t Draw(Random& random) const {
    const std::uint64_t point = random.Next() >> 32;
    return static_cast<std::size_t>(
        std::upper_bound(thresholds_.begin(), thresholds_.end(), point) - thresholds_.begin());
  }

 private:
  static constexpr double kScale = 4294967296.0;  // 2^32, the range of a draw
  std::vector<std::uint64_t> thresholds_;
};

// Writes the lowest byte first whatever the machine's own order: 0x00400000 becomes 00 00 40 00.
void AppendLittleEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Common English words, most frequent first, so that weight 1/rank gives
// them Zipf-like frequencies.
constexpr std::string_view kWords[] = {
    "the",      "of",       "and",      "to",     "a",        "in",       "is",      "it",
    "you",      "that",     "he",       "was",    "for",      "on",       "are",     "with",
    "as",       "his",      "they",     "be",     "at",       "one",      "have",    "this",
    "from",     "or",       "had",      "by",     "not",      "word",     "but",     "what",
    "some",     "we",       "can",      "out",    "other",    "were",     "all",     "there",
    "when",     "up",       "use",      "your",   "how",      "said",     "an",      "each",
    "she",      "which",    "do",       "their",  "time",     "if",       "will",    "way",
    "about",    "many",     "then",     "them",   "write",    "would",    "like",    "so",
    "these",    "her",      "long",     "make",   "thing",    "see",      "him",     "two",
    "has",      "look",     "more",     "day",    "could",    "go",       "come",    "did",
    "number",   "sound",    "no",       "most",   "people",   "my",       "over",    "know",
    "water",    "than",     "call",     "first",  "who",      "may",      "down",    "side",
    "been",     "now",      "find",     "any",    "new",      "work",     "part",    "take",
    "get",      "place",    "made",     "live",   "where",    "after",    "back",    "little",
    "only",     "round",    "man",      "year",   "came",     "show",     "every",   "good",
    "me",       "give",     "our",      "under",  "name",     "very",     "through", "just",
    "form",     "sentence", "great",    "think",  "say",      "help",     "low",     "line",
    "differ",   "turn",     "cause",    "much",   "mean",     "before",   "move",    "right",
    "boy",      "old",      "too",      "same",   "tell",     "does",     "set",     "three",
    "want",     "air",      "well",     "also",   "play",     "small",    "end",     "put",
    "home",     "read",     "hand",     "port",   "large",    "spell",    "add",     "even",
    "land",     "here",     "must",     "big",    "high",     "such",     "follow",  "act",
    "why",      "ask",      "men",      "change", "went",     "light",    "kind",    "off",
    "need",     "house",    "picture",  "try",    "us",       "again",    "animal",  "point",
    "mother",   "world",    "near",     "build",  "self",     "earth",    "father",  "head",
    "stand",    "own",      "page",     "should", "country",  "found",    "answer",  "school",
    "grow",     "study",    "still",    "learn",  "plant",    "cover",    "food",    "sun",
    "four",     "between",  "state",    "keep",   "eye",      "never",    "last",    "let",
    "thought",  "city",     "tree",     "cross",  "farm",     "hard",     "start",   "might",
    "story",    "saw",      "far",      "sea",    "draw",     "left",     "late",    "run",
    "while",    "press",    "close",    "night",  "real",     "life",     "few",     "north",
    "open",     "seem",     "together", "next",   "white",    "children", "begin",   "got",
    "walk",     "example",  "ease",     "paper",  "group",    "always",   "music",   "those",
    "both",     "mark",     "often",    "letter", "until",    "mile",     "river",   "car",
    "feet",     "care",     "second",   "book",   "carry",    "took",     "science", "eat",
    "room",     "friend",   "began",    "idea",   "fish",     "mountain", "stop",    "once",
    "base",     "hear",     "horse",    "cut",    "sure",     "watch",    "color",   "face",
    "wood",     "main",     "enough",   "plain",  "girl",     "usual",    "young",   "ready",
    "above",    "ever",     "red",      "list",   "though",   "feel",     "talk",    "bird",
    "soon",     "body",     "dog",      "family", "direct",   "pose",     "leave",   "song",
    "measure",  "door",     "product",  "black",  "short",    "numeral",  "class",   "wind",
    "question", "happen",   "complete", "ship",   "area",     "half",     "rock",    "order",
    "fire",     "south",    "problem",  "piece",  "told",     "knew",     "pass",    "since",
    "top",      "whole",    "king",     "space",  "heard",    "best",     "hour",    "better",
    "true",     "during",   "hundred",  "five",   "remember", "step",     "early",   "hold",
    "west",     "ground",   "interest", "reach",  "fast",     "verb",     "sing",    "listen",
    "six",      "table",    "travel",   "less",   "morning",  "ten",      "simple",  "several",
    "vowel",    "toward",   "war",      "lay",    "against",  "pattern",  "slow",    "center",
    "love",     "person",   "money",    "serve",  "appear",   "road",     "map",     "rain",
    "rule",     "govern",   "pull",     "cold",   "notice",   "voice",    "unit",    "power",
    "town",     "fine",     "certain",  "fly",    "fall",     "lead",     "cry",     "dark",
    "machine",  "note",     "wait",     "plan",   "figure",   "star",     "box",     "noun",
    "field",    "rest",     "correct",  "able",   "pound",    "done",     "beauty",  "drive",
    "stood",    "contain",  "front",    "teach",  "week",     "final",    "gave",    "green",
    "quick",    "develop",  "ocean",    "warm",   "free",     "minute",   "strong",  "special",
    "mind",     "behind",   "clear",    "tail",   "produce",  "fact",     "street",  "inch",
};

// Three entries get 1, 0.5 and 0.333, so the first is drawn twice as often as the second and three
// times as often as the third.
std::vector<double> ZipfWeights(std::size_t count) {
  std::vector<double> weights(count);
  for (std::size_t rank = 0; rank < count; ++rank)
    weights[rank] = 1.0 / static_cast<double>(rank + 1);
  return weights;
}

// --- executable-like bytes -------------------------------------------------

enum class Operand { kNone, kModRm, kModRmDisp8, kModRmImm8, kRel8, kRel32, kImm32 };

// Only the first opcode_length bytes of opcode are written; the second is a filler for one-byte
// opcodes. The weight is relative to the other table entries, so an instruction can be added
// without adjusting the rest.
struct Instruction {
  std::uint8_t opcode[2];
  int opcode_length;
  Operand operand;
  double weight;
};

// A rough x86 instruction mix: moves, pushes, calls and short jumps dominate.
constexpr Instruction kInstructions[] = {
    {{0x8B, 0}, 1, Operand::kModRmDisp8, 14},    // mov reg, [reg+disp8]
    {{0x89, 0}, 1, Operand::kModRmDisp8, 10},    // mov [reg+disp8], reg
    {{0x8B, 0}, 1, Operand::kModRm, 8},          // mov reg, reg
    {{0x50, 0}, 1, Operand::kNone, 5},           // push eax
    {{0x55, 0}, 1, Operand::kNone, 3},           // push ebp
    {{0x56, 0}, 1, Operand::kNone, 3},           // push esi
    {{0x5D, 0}, 1, Operand::kNone, 3},           // pop ebp
    {{0x5E, 0}, 1, Operand::kNone, 3},           // pop esi
    {{0xE8, 0}, 1, Operand::kRel32, 8},          // call rel32
    {{0x74, 0}, 1, Operand::kRel8, 5},           // je rel8
    {{0x75, 0}, 1, Operand::kRel8, 5},           // jne rel8
    {{0xEB, 0}, 1, Operand::kRel8, 3},           // jmp rel8
    {{0x0F, 0x84}, 2, Operand::kRel32, 2},       // je rel32
    {{0x0F, 0x85}, 2, Operand::kRel32, 2},       // jne rel32
    {{0x8D, 0}, 1, Operand::kModRmDisp8, 4},     // lea reg, [reg+disp8]
    {{0x83, 0}, 1, Operand::kModRmImm8, 6},      // add/sub/cmp reg, imm8
    {{0x85, 0}, 1, Operand::kModRm, 4},          // test reg, reg
    {{0x33, 0}, 1, Operand::kModRm, 3},          // xor reg, reg
    {{0xB8, 0}, 1, Operand::kImm32, 3},          // mov eax, imm32
    {{0xFF, 0}, 1, Operand::kModRmDisp8, 3},     // call/push [reg+disp8]
    {{0x48, 0x8B}, 2, Operand::kModRmDisp8, 5},  // mov with a REX prefix
    {{0xC3, 0}, 1, Operand::kNone, 2},           // ret
    {{0xCC, 0}, 1, Operand::kNone, 1},           // int3 padding
    {{0x90, 0}, 1, Operand::kNone, 1},           // nop
};

// ModR/M bytes seen most: [ebp+disp8] forms and register pairs.
constexpr std::uint8_t kCommonModRm[] = {0x45, 0x4D, 0x55, 0x5D, 0x75, 0x7D,
                                         0xC0, 0xC8, 0xEC, 0xE5, 0x44, 0x04};

// Appends to a vector and draws from a generator that both belong to the caller and must outlive
// the writer. The caller may draw from the same generator between calls; those draws and the
// writer's form one sequence.
class ExecutableWriter {
 public:
  ExecutableWriter(std::vector<std::uint8_t>& out, Random& random)
      : out_(out), random_(random), instruction_choice_(InstructionWeights()) {}

  // The end is fixed before anything is appended. Instructions are written whole, so the last may
  // pass the end: the longest has 6 bytes, two of opcode and four of operand, which makes the
  // excess at most 5.
  void Code(std::size_t length) {
    const std::size_t end = out_.size() + length;
    while (out_.size() < end) Emit(kInstructions[instruction_choice_.Draw(random_)]);
  }

  void Fill(std::uint8_t value, std::size_t length) { out_.insert(out_.end(), length, value); }

  // Mostly tiny values, sometimes up to 64 K, sometimes -1.
  void SmallIntegers(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      // Kinds 0 to 6 (70 %) give one byte's range, 7 and 8 (20 %) two bytes' range, and 9 (10 %)
      // gives -1 without a second draw.
      const std::uint32_t kind = random_.Below(10);
      const std::uint32_t value = kind < 7   ? random_.Below(256)
                                  : kind < 9 ? random_.Below(65536)
                                             : 0xFFFFFFFF;
      AppendLittleEndian32(out_, value);
    }
  }

  // Pointers into a module loaded at 0x00400000.
  void Addresses(std::size_t count) {
    // Values run from 0x00400000 to 0x0047FFFF, so the top byte is 0 each time and the one below
    // it stays within 0x40 to 0x47. This repetition is what a compressor finds in real pointer
    // tables.
    for (std::size_t i = 0; i < count; ++i)
      AppendLittleEndian32(out_, 0x00400000 + random_.Below(0x80000));
  }

  // Zero-terminated ASCII strings of a few words.
  void Strings(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t words = 1 + random_.Below(4);
      for (std::uint32_t w = 0; w < words; ++w) {
        if (w != 0) out_.push_back(' ');
        // Words are picked evenly here, unlike in MakeText, where the early ones in the table
        // dominate.
        const std::string_view word = kWords[random_.Below(std::size(kWords))];
        out_.insert(out_.end(), word.begin(), word.end());
      }
      out_.push_back(0);
    }
  }

 private:
  static std::vector<double> InstructionWeights() {
    std::vector<double> weights;
    for (const auto& instruction : kInstructions) weights.push_back(instruction.weight);
    return weights;
  }

  // Seven times in ten the byte comes from the common table, otherwise from the full range, which
  // can hit a common value as well.
  std::uint8_t ModRm() {
    return random_.Below(10) < 7 ? kCommonModRm[random_.Below(std::size(kCommonModRm))]
                                 : static_cast<std::uint8_t>(random_.Below(256));
  }

  // A displacement or immediate byte: small offsets, many of them negative.
  std::uint8_t SmallByte() { return static_cast<std::uint8_t>(random_.Below(64) - 32); }

  // Writes the opcode and then as many operand bytes as the operand kind calls for. The operands
  // are random and follow the form only, so the code is not meant to run.
  void Emit(const Instruction& instruction) {
    out_.insert(out_.end(), instruction.opcode, instruction.opcode + instruction.opcode_length);
    switch (instruction.operand) {
      case Operand::kNone:
        break;
      case Operand::kModRm:
        out_.push_back(ModRm());
        break;
      case Operand::kModRmDisp8:
      case Operand::kModRmImm8:
        out_.push_back(ModRm());
        // SmallByte subtracts in unsigned arithmetic and keeps the low byte, which gives -32 to 31
        // in two's complement: a draw of 0 becomes 0xE0, a draw of 40 becomes 0x08.
        out_.push_back(SmallByte());
        break;
      case Operand::kRel8:
        out_.push_back(SmallByte());
        break;
      case Operand::kRel32:
        // The unsigned subtraction wraps on purpose and leaves a distance of -65536 to 65535. A
        // draw of 0 gives 0xFFFF0000, stored as 00 00 FF FF, so the upper two bytes are either
        // both 0x00 or both 0xFF.
        AppendLittleEndian32(out_, static_cast<std::uint32_t>(random_.Below(0x20000)) - 0x10000);
        break;
      case Operand::kImm32:
        // Below 4096, so the upper two of the four bytes are zero.
        AppendLittleEndian32(out_, random_.Below(4096));
        break;
    }
  }

  std::vector<std::uint8_t>& out_;
  Random& random_;
  WeightedChoice instruction_choice_;
};

// --- picture-like bytes ----------------------------------------------------

constexpr int kImageWidth = 1920;
constexpr int kPixelBytes = 3;
constexpr std::size_t kRowBytes = kImageWidth * kPixelBytes;  // a multiple of 4, so no row padding

// Without the clamp the cast would wrap, turning 260 into 4 and a bright spot into a dark one;
// here 260 becomes 255 and -3 becomes 0.
std::uint8_t ClampToByte(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

// Takes the lowest `bytes` bytes of the value and drops the rest without notice. The count may be
// at most 8, as a ninth would shift by the full 64 bits.
void AppendLittleEndian(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int k = 0; k < bytes; ++k) out.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
}

// Pieces of C++ names as a widget library's symbols mangle them.
constexpr std::string_view kNameParts[] = {
    "QWidget",  "QAbstractItemView", "QStyle",     "QPainter",    "QRect",       "QPoint",
    "QString",  "QListView",         "QTreeView",  "QEvent",      "QMouseEvent", "paintEvent",
    "sizeHint", "setGeometry",       "metaObject", "qt_metacall", "event",       "update",
    "QLayout",  "QBoxLayout",        "QLineEdit",  "QComboBox",   "Private",     "d_func",
};

// A mangled name: _ZN, two to four length-prefixed parts, E, parameter codes.
void AppendMangledName(std::vector<std::uint8_t>& out, Random& random) {
  constexpr std::string_view kParameters[] = {"v",        "i", "RK7QString", "P6QEvent",
                                              "RK5QRect", "b", "PK7QWidget", "Ri"};
  const std::string_view start = "_ZN";
  out.insert(out.end(), start.begin(), start.end());
  // The number of parts is drawn once, in the loop's initialiser, and is 2 to 4. A result may read
  // _ZN7QWidget6updateEv, where each decimal number is the length of the name after it.
  for (std::uint32_t part = 0, parts = 2 + random.Below(3); part < parts; ++part) {
    const std::string_view name = kNameParts[random.Below(std::size(kNameParts))];
    const std::string length = std::to_string(name.size());
    out.insert(out.end(), length.begin(), length.end());
    out.insert(out.end(), name.begin(), name.end());
  }
  out.push_back('E');
  const std::string_view parameter = kParameters[random.Below(std::size(kParameters))];
  out.insert(out.end(), parameter.begin(), parameter.end());
  // The zero ends the name, as in an ELF string table, where names are stored back to back.
  out.push_back(0);
}

// Value noise: a grid of random values every `cell` pixels, blended
// linearly between the grid points.
class ValueNoise {
 public:
  // The two extra columns and rows cover the cell cut off by the division and the far neighbour
  // that At reads. Width 1024 with cell 170 gives 6 + 2 = 8 columns; x = 1023 lies in column 6 and
  // also reads column 7.
  ValueNoise(int width, int height, int cell, Random& random)
      : cell_(cell),
        columns_(width / cell + 2),
        values_(std::size_t(columns_) * (height / cell + 2)) {
    // Grid values lie from -0.5 to just under 0.5, centred on zero so that adding noise does not
    // shift the average brightness much.
    for (double& value : values_)
      value = static_cast<double>(random.Below(1 << 16)) / 65536.0 - 0.5;
  }
  // Blends the four grid points around the pixel, first along x and then along y. With cell 8, x =
  // 10 lies in column 1 with fx = 0.25, so it takes three quarters of column 1 and one quarter of
  // column 2. Coordinates are not checked and must lie inside the width and height given to the
  // constructor.
  double At(int x, int y) const {
    const int gx = x / cell_, gy = y / cell_;
    const double fx = double(x % cell_) / cell_, fy = double(y % cell_) / cell_;
    const auto value = [&](int cx, int cy) { return values_[std::size_t(cy) * columns_ + cx]; };
    const double top = value(gx, gy) * (1 - fx) + value(gx + 1, gy) * fx;
    const double bottom = value(gx, gy + 1) * (1 - fx) + value(gx + 1, gy + 1) * fx;
    return top * (1 - fy) + bottom * fy;
  }

 private:
  int cell_;
  // Must stay declared before values_, because members are initialised in declaration order and
  // the size of values_ is computed from this one.
  int columns_;
  std::vector<double> values_;
};

}  // namespace

std::vector<std::uint8_t> MakeText(std::size_t size, std::uint64_t seed) {
  constexpr std::size_t kLineWidth = 70;
  Random random(seed);
  const WeightedChoice word_choice(ZipfWeights(std::size(kWords)));
  std::vector<std::uint8_t> out;
  // The spare room covers the last round, which can pass the size by a separator, a word, a mark
  // and a paragraph break.
  out.reserve(size + 64);
  std::size_t line_length = 0;
  std::uint32_t words_left = 0;
  while (out.size() < size) {
    // Remembered before words_left is refilled, since the capital is set only after the word has
    // been appended.
    const bool sentence_start = words_left == 0;
    if (sentence_start) words_left = 4 + random.Below(16);
    const std::string_view word = kWords[word_choice.Draw(random)];
    // The 1 stands for the space before the word. At 66 characters "the" still fits, making 70,
    // while "that" would make 71 and starts a new line. Punctuation is added afterwards without
    // this test, so a line can end slightly past the limit.
    if (line_length + 1 + word.size() > kLineWidth) {
      out.push_back('\n');
      line_length = 0;
    } else if (line_length != 0) {
      out.push_back(' ');
      ++line_length;
    }
    const std::size_t word_start = out.size();
    out.insert(out.end(), word.begin(), word.end());
    // The table's words are constant, so the capital is written over the copy in the output. The
    // arithmetic relies on each word starting with a lower-case ASCII letter.
    if (sentence_start) out[word_start] = static_cast<std::uint8_t>(word[0] - 'a' + 'A');
    line_length += word.size();

    // words_left is unsigned but cannot wrap here: it was refilled with 4 to 19 at the top of the
    // loop if it was 0.
    if (--words_left == 0) {
      const std::uint32_t mark = random.Below(10);
      out.push_back(mark < 8 ? '.' : mark < 9 ? '?' : '!');
      ++line_length;
      if (random.Below(8) == 0) {  // a paragraph ends
        out.insert(out.end(), {'\n', '\n'});
        // A zero length also keeps the next word from getting a leading space.
        line_length = 0;
      }
    } else if (random.Below(10) == 0) {
      out.push_back(',');
      ++line_length;
    }
  }
  // Cuts to the exact size, possibly in the middle of a word.
  out.resize(size);
  return out;
}

std::vector<std::uint8_t> MakeExecutable(std::size_t size, std::uint64_t seed) {
  Random random(seed);
  std::vector<std::uint8_t> out;
  // The largest region (8 KiB of code, then one instruction) may overshoot.
  out.reserve(size + 16384);
  ExecutableWriter writer(out, random);
  // The position of a weight is the case number below, and the last weight belongs to the default
  // branch. The weights count regions, not bytes: code is half of the regions but far more than
  // half of the bytes, because its regions are the longest.
  const WeightedChoice region_choice({50, 10, 15, 10, 10, 5});
  while (out.size() < size) {
    switch (region_choice.Draw(random)) {
      case 0:
        writer.Code(256 + random.Below(8192 - 256));
        break;
      case 1:
        writer.Fill(0x00, 16 + random.Below(512));
        break;
      case 2:
        writer.SmallIntegers(8 + random.Below(256));
        break;
      case 3:
        writer.Strings(1 + random.Below(32));
        break;
      case 4:
        writer.Addresses(8 + random.Below(128));
        break;
      default:
        writer.Fill(0xFF, 4 + random.Below(64));
        break;
    }
  }
  out.resize(size);
  return out;
}

std::vector<std::uint8_t> MakeImage(std::size_t size, std::uint64_t seed) {
  constexpr double kPi = 3.14159265358979323846;
  Random random(seed);
  // Rounds up to whole rows: 6000 bytes need 2 rows of 5760. The surplus is cut at the end, and a
  // size of 0 gives no rows and an empty result.
  const std::size_t height = (size + kRowBytes - 1) / kRowBytes;
  // Each channel is a slow ramp plus two waves, one along x and one along y;
  // the waves are tabulated once so a pixel costs two look-ups and a noise draw.
  std::array<std::vector<int>, kPixelBytes> column_part;
  for (int channel = 0; channel < kPixelBytes; ++channel) {
    column_part[channel].resize(kImageWidth);
    for (int x = 0; x < kImageWidth; ++x) {
      // Channel 2 has no ramp along x and channel 0 has none along y, so the channels drift apart
      // across the picture instead of staying grey.
      const double ramp = channel == 2 ? 0.0 : 120.0 * x / kImageWidth;
      // Wavelengths are 400, 550 and 700 pixels; adding the channel number shifts the phase so
      // that the waves do not start together.
      const double wave = 30.0 * std::sin(2 * kPi * x / (400.0 + 150 * channel) + channel);
      column_part[channel][x] = static_cast<int>(ramp + wave);
    }
  }
  std::vector<std::uint8_t> out(height * kRowBytes);
  // The pointer stays valid because the vector already has its full length and is not resized
  // until the loops are done.
  std::uint8_t* pixel = out.data();
  for (std::size_t y = 0; y < height; ++y) {
    std::array<int, kPixelBytes> row_part;
    for (int channel = 0; channel < kPixelBytes; ++channel) {
      // The ramp is stretched over the height, so a larger size gives a different picture and not
      // a longer copy of the smaller one.
      const double ramp =
          channel == 0 ? 0.0 : 100.0 * static_cast<double>(y) / static_cast<double>(height);
      const double wave =
          40.0 * std::sin(2 * kPi * static_cast<double>(y) / (300.0 + 90 * channel));
      row_part[channel] = static_cast<int>(40 + ramp + wave);
    }
    for (int x = 0; x < kImageWidth; ++x) {
      for (int channel = 0; channel < kPixelBytes; ++channel) {
        // From -4 to 4, drawn anew for each channel, so neighbouring bytes rarely repeat exactly
        // even where the gradient is flat.
        const int noise = static_cast<int>(random.Below(9)) - 4;
        *pixel++ = ClampToByte(column_part[channel][x] + row_part[channel] + noise);
      }
    }
  }
  out.resize(size);
  return out;
}

std::vector<std::uint8_t> MakeRandom(std::size_t size, std::uint64_t seed) {
  Random random(seed);
  std::vector<std::uint8_t> out(size);
  // Takes 8 bytes from each draw and shortens the last copy: 13 bytes are filled by 8 and then 5.
  for (std::size_t i = 0; i < size; i += 8) {
    const std::uint64_t word = random.Next();
    std::memcpy(out.data() + i, &word, std::min<std::size_t>(8, size - i));
  }
  return out;
}

std::vector<std::uint8_t> MakeSkewed(std::size_t size, std::uint64_t seed) {
  constexpr std::uint8_t kValues[] = {0x00, 0xFF, 0x01, 0x20, 0x80, 0x7F, 0x10};
  Random random(seed);
  // Weights and kValues pair up by position, so both lists must keep the same length. The weights
  // add up to 100 and read as percentages, the first being the 95 % of zero bytes.
  const WeightedChoice value_choice({95, 2, 1, 0.8, 0.6, 0.4, 0.2});
  std::vector<std::uint8_t> out(size);
  for (std::uint8_t& byte : out) byte = kValues[value_choice.Draw(random)];
  return out;
}

std::vector<std::uint8_t> MakePhotoBmp(std::uint64_t seed) {
  constexpr int kWidth = 1024, kHeight = 340;
  constexpr std::uint32_t kHeaderBytes = 54;
  // Hides the file-wide constant of the same name, which is 3; here it is the size of the whole
  // pixel area, 1,044,480 bytes. A row has 3072 bytes, a multiple of 4 as BMP requires.
  constexpr std::uint32_t kPixelBytes = kWidth * kHeight * 3;  // rows need no padding
  Random random(seed);
  std::vector<std::uint8_t> out;
  out.reserve(kHeaderBytes + kPixelBytes);
  out.push_back('B');
  out.push_back('M');
  // The header fields follow in the fixed order of the format, 14 bytes of file header and 40 of
  // picture header, which together make kHeaderBytes. A changed field width would move the pixels
  // away from the offset stated here.
  AppendLittleEndian(out, kHeaderBytes + kPixelBytes, 4);
  AppendLittleEndian(out, 0, 4);
  AppendLittleEndian(out, kHeaderBytes, 4);
  AppendLittleEndian(out, 40, 4);  // BITMAPINFOHEADER
  AppendLittleEndian(out, kWidth, 4);
  // A positive height means that BMP rows are stored from the bottom up.
  AppendLittleEndian(out, kHeight, 4);
  AppendLittleEndian(out, 1, 2);
  AppendLittleEndian(out, 24, 2);
  AppendLittleEndian(out, 0, 4);
  AppendLittleEndian(out, kPixelBytes, 4);
  AppendLittleEndian(out, 2835, 4);  // 72 dpi
  AppendLittleEndian(out, 2835, 4);
  AppendLittleEndian(out, 0, 8);
  // Brightness of five octaves of value noise (large shapes and fine
  // texture, as in a photograph of a scene), a slower tint of its own for
  // each channel, and sensor noise: the bytes spread over most values, as
  // a photograph's do, unlike the smooth image file's.
  std::vector<ValueNoise> octaves;
  // Each grid draws its values on construction, so the order of the cell sizes and of the tints
  // after them affects every later draw.
  for (const int cell : {170, 64, 24, 8, 3}) octaves.emplace_back(kWidth, kHeight, cell, random);
  std::array<ValueNoise, 3> tints{ValueNoise(kWidth, kHeight, 200, random),
                                  ValueNoise(kWidth, kHeight, 200, random),
                                  ValueNoise(kWidth, kHeight, 200, random)};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // The amplitudes fall from 220 through 121 and 66.55 to about 20, so large shapes dominate.
      // Together the octaves can move the brightness by up to about 232 either way, more than a
      // byte holds around 128, which is why the sum is clamped.
      double light = 0, amplitude = 220;
      for (const ValueNoise& octave : octaves) {
        light += amplitude * octave.At(x, y);
        amplitude *= 0.55;
      }
      // All three channels share `light` and differ only by a tint of up to 45 either way and
      // noise of -6 to 6, so they rise and fall together.
      for (int channel = 0; channel < 3; ++channel) {
        const int noise = static_cast<int>(random.Below(13)) - 6;
        out.push_back(
            ClampToByte(static_cast<int>(128 + light + 90 * tints[channel].At(x, y)) + noise));
      }
    }
  }
  return out;
}

std::vector<std::uint8_t> MakeSharedLibrary(std::size_t size, std::uint64_t seed) {
  Random random(seed);
  std::vector<std::uint8_t> out;
  out.reserve(size + 16384);
  ExecutableWriter writer(out, random);
  // Shares are cumulative end positions, not lengths: 0.095 after 0.035 makes a section of 6 %. A
  // section that overshoots with its last record shortens the next one, so the errors do not add
  // up.
  const auto until = [&](double share) { return static_cast<std::size_t>(share * double(size)); };
  // The sections of a widget library in their order, each its share of
  // the file: symbols, their names, relocations, code, read-only data,
  // unwinding records and their index, relocated pointers.
  while (out.size() < until(0.035)) {  // .dynsym: 24-byte records
    AppendLittleEndian(out, random.Below(1 << 19), 4);
    // In ELF terms 0x11 is a global data object and 0x12 a global function, so three quarters of
    // the symbols are functions.
    out.push_back(random.Below(4) == 0 ? 0x11 : 0x12);
    out.push_back(0);
    // Section index 0 marks an undefined symbol, one that another library provides; one record in
    // eight gets it.
    AppendLittleEndian(out, random.Below(8) == 0 ? 0 : 14, 2);
    AppendLittleEndian(out, 0x1a0000 + random.Below(1 << 22), 8);
    AppendLittleEndian(out, random.Below(1024), 8);
  }
  while (out.size() < until(0.095)) AppendMangledName(out, random);  // .dynstr
  std::uint64_t relocated = 0x6d0000;
  while (out.size() < until(0.175)) {  // .rela.dyn: mostly relative relocations
    // Grows by 8, 16 or 24, so the addresses ascend and stay multiples of 8.
    relocated += 8 * (1 + random.Below(3));
    AppendLittleEndian(out, relocated, 8);
    // The upper half holds a symbol index and the lower half the relocation type. The draw is
    // widened to 64 bits before the shift, as a 32-bit value cannot be shifted by 32. On x86-64,
    // type 8 is a relative relocation, which needs no symbol, and type 1 a 64-bit address of one.
    AppendLittleEndian(out, random.Below(10) == 0 ? std::uint64_t{random.Below(4000)} << 32 | 1 : 8,
                       8);
    AppendLittleEndian(out, 0x1a0000 + random.Below(1 << 22), 8);
  }
  while (out.size() < until(0.755)) writer.Code(256 + random.Below(4096));  // .text
  while (out.size() < until(0.845)) {                                       // .rodata
    if (random.Below(2) == 0)
      writer.Strings(1 + random.Below(8));
    else
      writer.SmallIntegers(4 + random.Below(64));
  }
  while (out.size() < until(0.93)) {  // .eh_frame: short records of small values
    constexpr std::uint8_t kRecord[] = {0x41, 0x0e, 0x10, 0x86, 0x02, 0x43, 0x0d, 0x06};
    AppendLittleEndian(out, 0x14 + 4 * random.Below(8), 4);
    // The size is read before the bytes are appended, so this is the field's own position, cut to
    // 16 bits.
    AppendLittleEndian(out, out.size() & 0xFFFF, 4);
    AppendLittleEndian(out, 0xFFF00000u + random.Below(1 << 20), 4);
    AppendLittleEndian(out, random.Below(2048), 4);
    // Copies the first 2 to 7 bytes of the pattern, so records share a beginning but differ in
    // length.
    out.insert(out.end(), kRecord, kRecord + 2 + random.Below(6));
    writer.Fill(0x00, random.Below(4));
  }
  std::uint32_t function = 0;
  while (out.size() < until(0.945)) {  // .eh_frame_hdr: sorted pairs
    // Steps of 16 to 415 keep the first column ascending, and the fixed distance to the second
    // keeps that one ascending too.
    function += 16 + random.Below(400);
    AppendLittleEndian(out, function, 4);
    AppendLittleEndian(out, function + 0x500000, 4);
  }
  while (out.size() < until(0.975)) {  // .data.rel.ro: pointers
    AppendLittleEndian(out, random.Below(4) == 0 ? 0 : 0x1a0000 + random.Below(1 << 22), 8);
  }
  // Zeros fill the rest, about 2.5 %. The comparison matters for small sizes, where a section may
  // already have passed the end and the unsigned difference would wrap to a huge length.
  writer.Fill(0x00, size > out.size() ? size - out.size() : 0);
  out.resize(size);
  return out;
}

// Nothing is generated here; each entry carries a function that makes its bytes when called. The
// lambdas capture large_size by value, so they stay valid after this function returns. Each file
// has a seed of its own.
std::vector<CorpusFile> BenchmarkCorpus(std::size_t large_size) {
  constexpr std::size_t kSmallTextSize = 1'000'000;
  // Must equal what MakePhotoBmp produces, 1,044,534 bytes, because that function fixes its own
  // dimensions and takes no size.
  constexpr std::size_t kPhotoBmpSize = 54 + 1024 * 340 * 3;
  constexpr std::size_t kWidgetsLibrarySize = 7'459'936;  // libQt6Widgets.so.6.4.2
  return {
      {"text", large_size, [=] { return MakeText(large_size, 1); }},
      {"exe", large_size, [=] { return MakeExecutable(large_size, 2); }},
      {"image", large_size, [=] { return MakeImage(large_size, 3); }},
      {"random", large_size, [=] { return MakeRandom(large_size, 4); }},
      {"skewed", large_size, [=] { return MakeSkewed(large_size, 5); }},
      {"text-1mb", kSmallTextSize, [] { return MakeText(kSmallTextSize, 6); }},
      {"photo-1mb", kPhotoBmpSize, [] { return MakePhotoBmp(7); }},
      {"widgets-so", kWidgetsLibrarySize, [] { return MakeSharedLibrary(kWidgetsLibrarySize, 8); }},
  };
}

}  // namespace vorsel::bench
