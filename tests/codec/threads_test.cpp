// Runs on several threads write the same archive bytes as one thread, and
// restore the same bytes, whatever the thread count and the data.
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>

#include "block_encoder.h"
#include "codec/archive_format.h"
#include "codec/codec.h"
#include "codec/codec_error.h"
#include "codec/coder_tables.h"
#include "parallel_count.h"
#include "parallel_decode.h"
#include "parallel_encode.h"
#include "parallel_passes.h"
#include "reference_decoder.h"
#include "restore_units.h"
#include "source_pieces.h"
#include "speed_choices.h"
#include "test_support.h"
#include "thread_starters.h"

namespace vorsel::codec {
namespace {

using fixtures::ArchiveOf;
using fixtures::CompressWith;
using fixtures::DecompressWith;
using fixtures::EveryValueEquallyOften;
using fixtures::MisreportedSource;
using fixtures::Random;
using fixtures::SkewedBytes;

// The codes of all of `input`, counted on `threads` threads (which keeps
// the pieces' counts for a parallel encoding pass).
CoderTables CodesOf(ByteSource& input, unsigned threads) {
  CoderTables tables;
  tables.CountFrequencies(input, {}, threads);
  tables.SortRange(0, 255);
  tables.BuildTree();
  tables.AssignCodes();
  return tables;
}

struct Source {
  const char* name;
  std::vector<std::uint8_t> bytes;
};

std::vector<Source> Sources() {
  return {
      {"skewed, 17 pieces", SkewedBytes((16 << 16) + 12345, 1)},
      {"skewed, 3 MiB", SkewedBytes(3 << 20, 2)},
      {"shorter than one piece", SkewedBytes(1000, 3)},
      {"a last piece of one byte", SkewedBytes((1 << 20) + 1, 4)},
      {"all codes 8 bits", EveryValueEquallyOften(1 << 21)},
      {"one value", std::vector<std::uint8_t>(1 << 20, 'x')},
  };
}

TEST(ThreadsTest, ArchivesAndRestoresAreTheSameForEveryThreadCount) {
  for (const Source& source : Sources()) {
    SCOPED_TRACE(source.name);
    const std::vector<std::uint8_t> one_thread = CompressWith(source.bytes, 1);
    ASSERT_EQ(DecompressWith(one_thread, 1), source.bytes);
    // 64 threads are more than the pieces of every source here.
    for (const unsigned threads : {2u, 3u, 7u, 64u}) {
      SCOPED_TRACE(::testing::Message() << threads << " threads");
      EXPECT_EQ(CompressWith(source.bytes, threads), one_thread);
      EXPECT_EQ(DecompressWith(one_thread, threads), source.bytes);
    }
  }
}

TEST(ThreadsTest, PiecesMeetAtEveryBitPhase) {
  // The fixture is only worth its name if its pieces start at all 8 phases.
  const std::vector<std::uint8_t> source = SkewedBytes(64 << 16, 5);
  MemorySource input(source);
  const CoderTables tables = CodesOf(input, 2);
  std::set<std::uint64_t> phases;
  std::uint64_t offset = 0;
  for (const PieceCounts& piece : ParallelPasses::PieceCountsOf(tables)) {
    phases.insert(offset % 8);
    for (int v = 0; v < kByteValues; ++v) offset += piece[v] * tables.CodeTable()[v].length;
  }
  ASSERT_EQ(phases.size(), 8u);
  EXPECT_EQ(CompressWith(source, 5), CompressWith(source, 1));
}

std::optional<std::vector<std::uint8_t>> DecompressOrRefuse(
    const std::vector<std::uint8_t>& archive, unsigned threads) {
  try {
    return DecompressWith(archive, threads);
  } catch (const CodecError& error) {
    EXPECT_EQ(error.kind(), ErrorKind::kBadArchive) << error.what();
    return std::nullopt;
  }
}

TEST(ThreadsTest, RunsOfATwoBitCodeLongerThanTheWindowRestore) {
  // A zero byte of a 2-bit code, in a run of 4 Mbit: a walk that starts
  // an odd number of bits into the run reads codes of zeros too, so it never
  // falls into step there, and its chunk is decoded again from the walk
  // before. One extra byte of an odd code length before the run moves the
  // run's phase against the chunks, so one of the two sources has walks
  // out of step.
  for (const int extra : {0, 1}) {
    std::vector<std::uint8_t> source = SkewedBytes(8 << 20, 6);
    std::fill(source.begin() + (1 << 20), source.begin() + (1 << 20) + 2'000'000, 0);
    source[(1 << 20) - 1] = static_cast<std::uint8_t>(extra ? 'q' : 'e');
    MemorySource input(source);
    const CoderTables tables = CodesOf(input, 1);
    ASSERT_EQ(tables.CodeTable()[0].length, 2u);
    ASSERT_EQ(tables.CodeTable()['q'].length % 2, tables.CodeTable()['e'].length % 2 ? 0u : 1u);
    const std::vector<std::uint8_t> archive = CompressWith(source, 1);
    for (const unsigned threads : {2u, 5u, 16u})
      EXPECT_EQ(DecompressWith(archive, threads), source) << extra << " " << threads;
  }
}

TEST(ThreadsTest, DamagedLongArchivesDecodeOrAreRefusedAsByTheReference) {
  // Damage in the data part leaves a whole tree, which several threads
  // decode; damage in the records mostly does not, which one thread decodes.
  Random random(12);
  const std::vector<std::uint8_t> archive = CompressWith(SkewedBytes(1 << 20, 7), 1);
  for (int mutation = 0; mutation < 24; ++mutation) {
    const std::vector<std::uint8_t> damaged = fixtures::DamagedCopy(archive, mutation, random);
    const auto expected = fixtures::ReferenceDecode(damaged);
    for (const unsigned threads : {1u, 2u, 3u, 8u})
      ASSERT_EQ(DecompressOrRefuse(damaged, threads), expected)
          << "mutation " << mutation << ", " << threads << " threads";
  }
}

// A skewed source of 3 MiB, its archive, and where the archive's data part
// starts: what each of the three passes is given or must give.
struct PassInputs {
  explicit PassInputs(std::uint64_t seed) : PassInputs(SkewedBytes(3 << 20, seed)) {}
  explicit PassInputs(std::vector<std::uint8_t> bytes)
      : source(std::move(bytes)),
        archive(CompressWith(source, 1)),
        data_start(6 + 8 * std::size_t(archive[4] << 8 | archive[5])),
        data_part(archive.begin() + std::ptrdiff_t(data_start), archive.end()) {}
  std::vector<std::uint8_t> source;
  std::vector<std::uint8_t> archive;
  std::size_t data_start;
  std::vector<std::uint8_t> data_part;
};

// Each pass on a team the system gives fewer threads than asked for (none
// at all: the pass leaves the work to the calling thread) gives the bytes
// of one thread; the two passes of a compression share one team.
TEST(ThreadsTest, PassesGiveTheSameBytesWithTheThreadsTheSystemGives) {
  const PassInputs given(8);
  const std::vector<std::uint8_t>& source = given.source;
  const std::vector<std::uint8_t>& archive = given.archive;
  const std::size_t data_start = given.data_start;
  const std::vector<std::uint8_t>& data_part = given.data_part;
  const SourcePieces pieces(source.size());
  MemorySource input(source);
  WorkerTeam whole_team(4);
  const std::vector<PieceCounts> all_counts = CountPiecesInParallel(input, pieces, whole_team, {});
  for (const unsigned allowed : {0u, 1u, 2u}) {
    SCOPED_TRACE(::testing::Message() << allowed << " of 4 threads started");
    const bool none = allowed == 0;
    WorkerTeam team(4, fixtures::StarterThatRefusesAfter(allowed));
    const std::vector<PieceCounts> counts = CountPiecesInParallel(input, pieces, team, {});
    EXPECT_EQ(counts, none ? std::vector<PieceCounts>{} : all_counts);

    const CoderTables tables = CodesOf(input, 4);
    MemorySink encoded;
    const auto encoded_bytes =
        EncodePiecesInParallel(tables, BlockEncoder(tables), input, encoded, team, {});
    EXPECT_EQ(encoded_bytes.has_value(), !none);
    EXPECT_EQ(encoded.bytes(), none ? std::vector<std::uint8_t>{} : data_part);

    MemorySource archive_input(archive);
    const DecoderTree tree = ReadNodeTable(archive_input);
    MemorySink decoded;
    const auto decoded_bytes =
        DecodeInParallel(tree, InspectTree(tree), archive_input, data_start, data_part.size(),
                         decoded, 4, {}, fixtures::StarterThatRefusesAfter(allowed));
    EXPECT_EQ(decoded_bytes.has_value(), !none);
    EXPECT_EQ(decoded.bytes(), none ? std::vector<std::uint8_t>{} : source);
  }
}

// -T N means N busy threads in all: the calling thread, which counts, codes
// and decodes pieces too, is one of them, so a run starts N − 1 workers.
TEST(ThreadsTest, ARunOfNThreadsStartsOneWorkerFewer) {
  const PassInputs given(8);  // three chunks to restore
  for (const unsigned threads : {2u, 3u}) {
    SCOPED_TRACE(::testing::Message() << threads << " threads");
    EXPECT_EQ(CompressionWorkers(std::uint64_t{64} << 20, threads), threads - 1);
    auto started = std::make_shared<unsigned>(0);
    const ThreadStarter counting = [started](std::function<void()> body) {
      ++*started;
      return StartWorkerThread(std::move(body));
    };
    MemorySource archive_input(given.archive);
    const DecoderTree tree = ReadNodeTable(archive_input);
    MemorySink decoded;
    ASSERT_TRUE(DecodeInParallel(tree, InspectTree(tree), archive_input, given.data_start,
                                 given.data_part.size(), decoded, threads, {}, counting));
    EXPECT_EQ(*started, threads - 1);
    EXPECT_EQ(decoded.bytes(), given.source);
  }
  EXPECT_EQ(CompressionWorkers(std::uint64_t{64} << 20, 1), 0u);
}

// Each pass whose workers the system runs only after the pass has done all
// it needs does the work on the calling thread, without waiting for them.
TEST(ThreadsTest, PassesDoNotWaitForWorkersTheSystemRunsLate) {
  const PassInputs given(10);
  const std::vector<std::uint8_t>& source = given.source;
  const std::vector<std::uint8_t>& archive = given.archive;
  const std::size_t data_start = given.data_start;
  const std::vector<std::uint8_t>& data_part = given.data_part;
  const SourcePieces pieces(source.size());
  MemorySource input(source);
  // The gate opens at the pass's last report, after the calling thread has
  // done every piece.
  struct HeldTeam {
    std::shared_ptr<fixtures::Gate> gate = std::make_shared<fixtures::Gate>();
    ThreadStarter start = fixtures::StarterHeldBy(gate);
    Progress progress = [gate = gate](std::uint64_t done, std::uint64_t total) {
      if (done == total) gate->Open();
      return true;
    };
  };

  HeldTeam counting;
  WorkerTeam counting_team(4, counting.start);
  WorkerTeam whole_team(4);
  EXPECT_EQ(CountPiecesInParallel(input, pieces, counting_team, counting.progress),
            CountPiecesInParallel(input, pieces, whole_team, {}));

  const CoderTables tables = CodesOf(input, 4);
  MemorySource archive_input(archive);
  const DecoderTree tree = ReadNodeTable(archive_input);
  // Output that the workers would place is placed by the calling thread.
  for (const bool placing : {false, true}) {
    SCOPED_TRACE(placing ? "placed" : "appended");
    HeldTeam encoding;
    fixtures::TestOutput encoded(placing, data_part.size());
    WorkerTeam encoding_team(4, encoding.start);
    EncodePiecesInParallel(tables, BlockEncoder(tables), input, encoded.sink(), encoding_team,
                           encoding.progress);
    EXPECT_EQ(encoded.bytes(), data_part);

    HeldTeam decoding;
    fixtures::TestOutput decoded(placing, source.size());
    DecodeInParallel(tree, InspectTree(tree), archive_input, data_start, data_part.size(),
                     decoded.sink(), 4, decoding.progress, decoding.start);
    EXPECT_EQ(decoded.bytes(), source);
  }
}

// A worker places its piece with the size it encoded: once Finish() has
// handed the piece to the writer, the writer may write it, free its slot and
// make a later piece in it before the worker goes on to place its bytes.
// Here the one worker stops just there on its first piece until the writer
// has written the piece that comes next to the same slot, of another size.
TEST(ThreadsTest, AWorkerPlacesItsPieceAfterTheWriterHasReusedItsSlot) {
  // 16 pieces of 64 KiB, each with 4 KiB of bytes of every value more than
  // the one before, so that no two take the same number of bytes.
  const SourcePieces pieces(std::uint64_t{1} << 20);
  std::vector<std::uint8_t> source(pieces.length(), 'e');
  Random random(33);
  for (std::size_t piece = 0; piece < pieces.count(); ++piece)
    for (std::size_t i = 0; i < piece * 4096; ++i)
      source[pieces.Begin(piece) + i] = static_cast<std::uint8_t>(random.Below(256));
  const PassInputs given(std::move(source));
  MemorySource input(given.source);
  const CoderTables tables = CodesOf(input, 2);

  // One worker has a ring of five slots: piece k + 5 reuses piece k's. The
  // worker starts once the writer has written piece 0 (made by the writer
  // itself, as the worker was held), so its first piece is piece 1; the
  // writer waits at that first report until the worker holds its piece.
  constexpr std::size_t kSlots = 5;
  const std::thread::id writer = std::this_thread::get_id();
  std::mutex lock;
  std::condition_variable changed;
  std::optional<std::size_t> held;
  std::uint64_t written = 0;
  const auto gate = std::make_shared<fixtures::Gate>();
  const auto handed_over = [&](std::size_t piece) {
    if (std::this_thread::get_id() == writer) return;
    std::unique_lock<std::mutex> hold(lock);
    if (held) return;
    held = piece;
    changed.notify_all();
    // Until the writer has written piece + kSlots (or all, had there been
    // fewer pieces, which the check of `held` below refuses).
    const std::uint64_t reused_written =
        std::min(pieces.Begin(piece + kSlots + 1), pieces.length());
    changed.wait(hold, [&] { return written >= reused_written; });
  };
  const Progress progress = [&](std::uint64_t done, std::uint64_t) {
    gate->Open();
    std::unique_lock<std::mutex> hold(lock);
    written = done;
    changed.notify_all();
    changed.wait(hold, [&] { return held.has_value(); });
    return true;
  };
  fixtures::TestOutput encoded(true, given.data_part.size());
  WorkerTeam team(1, fixtures::StarterHeldBy(gate));
  ASSERT_TRUE(EncodePiecesInParallel(tables, BlockEncoder(tables), input, encoded.sink(), team,
                                     progress, handed_over));
  ASSERT_EQ(held, std::optional<std::size_t>{1});
  EXPECT_EQ(encoded.bytes(), given.data_part);
}

TEST(ThreadsTest, WalksThatNeverFallIntoStepRestore) {
  for (const fixtures::OutOfStep& c : fixtures::OutOfStepArchives()) {
    SCOPED_TRACE(c.name);
    for (const unsigned threads : {1u, 2u, 3u, 8u})
      EXPECT_EQ(DecompressWith(c.archive, threads), c.restored) << threads << " threads";
  }
}

TEST(ThreadsTest, ArchiveCutShortEndsAtTheSameOffsetOnEveryThreadCount) {
  const std::vector<std::uint8_t> archive = CompressWith(SkewedBytes(6 << 20, 9), 1);
  const std::size_t cut = archive.size() / 3;
  for (const unsigned threads : {1u, 2u, 5u, 15u}) {
    SCOPED_TRACE(::testing::Message() << threads << " threads");
    MisreportedSource input(std::span<const std::uint8_t>(archive).first(cut), archive.size());
    MemorySink output;
    try {
      Decompress(input, output, {}, threads);
      ADD_FAILURE() << "restored an archive cut short";
    } catch (const CodecError& error) {
      EXPECT_EQ(error.reason(), Reason::kEndedEarly);
      EXPECT_EQ(error.first(), static_cast<std::int64_t>(cut));
      EXPECT_EQ(error.second(), static_cast<std::int64_t>(archive.size()));
    }
  }
}

// A failure found while the data part is restored leaves the output of the
// whole units before it in the sink, on every thread count, whether the
// sink takes the output in order or the workers place it.
TEST(ThreadsTest, FailuresWhileRestoringLeaveTheSameBytesOnEveryThreadCount) {
  constexpr std::size_t kUnit = kRestoreUnitBytes;
  // Codes 0 ('a'), 10 ('b'), 11 ('c'), bit 1 going left: each byte 0xB4,
  // 10 11 0 10 0, restores to "bcaba".
  const auto three_codes = [](std::size_t data_bytes) {
    return ArchiveOf({{256, 'c', 'b'}, {257, 256, 'a'}},
                     std::vector<std::uint8_t>(data_bytes, 0xB4));
  };
  const std::vector<std::uint8_t> long_tail = three_codes(64 * kUnit + 1000);
  const std::vector<std::uint8_t> whole_units = three_codes(64 * kUnit);
  constexpr std::size_t kThreeCodesStart = 6 + 2 * 8;
  // Bit 1 goes to 'a', bit 0 to a child the tree lacks: 0xFF bytes restore
  // to "aaaaaaaa", and the 0x7F after them is refused.
  const auto missing_child_after = [](std::size_t data_bytes) {
    std::vector<std::uint8_t> data(data_bytes, 0xFF);
    data.push_back(0x7F);
    return ArchiveOf({{256, 'a', kNoChild}}, data);
  };
  const std::vector<std::uint8_t> early_damage = missing_child_after(100);
  const std::vector<std::uint8_t> late_damage = missing_child_after(3 * kUnit + 5);

  struct Case {
    const char* name;
    const std::vector<std::uint8_t>& archive;
    std::size_t held;  // the bytes the source holds; it reports the archive's length
    Reason reason;
    std::int64_t first;
    const char* per_byte;  // the output of each byte of the data part
    std::size_t units;
  };
  const std::size_t long_end = long_tail.size(), whole_end = whole_units.size();
  const Case cases[] = {
      {"cut within the first unit", long_tail, kThreeCodesStart + 1000, Reason::kEndedEarly,
       kThreeCodesStart + 1000, "bcaba", 0},
      {"cut at the end of a read block", long_tail, kThreeCodesStart + 8 * kUnit,
       Reason::kEndedEarly, kThreeCodesStart + 8 * kUnit, "bcaba", 8},
      {"cut inside a unit, a chunk and a read block", long_tail,
       kThreeCodesStart + 33 * kUnit + 5000, Reason::kEndedEarly,
       kThreeCodesStart + 33 * kUnit + 5000, "bcaba", 33},
      {"cut at the end of a unit inside a chunk", long_tail, kThreeCodesStart + 37 * kUnit,
       Reason::kEndedEarly, kThreeCodesStart + 37 * kUnit, "bcaba", 37},
      {"grown, a last unit that is not whole", long_tail, long_end + 100, Reason::kGrewWhileRead,
       static_cast<std::int64_t>(long_end), "bcaba", 64},
      {"grown, every unit whole", whole_units, whole_end + 1, Reason::kGrewWhileRead,
       static_cast<std::int64_t>(whole_end), "bcaba", 64},
      {"a missing child in the first unit", early_damage, early_damage.size(),
       Reason::kMissingChild, 256, "aaaaaaaa", 0},
      {"a missing child in the fourth unit", late_damage, late_damage.size(), Reason::kMissingChild,
       256, "aaaaaaaa", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> held = c.archive;
    // Bytes past the reported length are more of the same data.
    held.resize(c.held, held.back());
    const std::string per_byte = c.per_byte;
    std::vector<std::uint8_t> expected;
    for (std::size_t i = 0; i < c.units * kUnit; ++i)
      expected.insert(expected.end(), per_byte.begin(), per_byte.end());
    for (const unsigned threads : {1u, 2u, 3u, 8u}) {
      for (const bool placing : {false, true}) {
        SCOPED_TRACE(::testing::Message()
                     << threads << " threads, " << (placing ? "placed" : "appended"));
        MisreportedSource input(held, c.archive.size());
        fixtures::TestOutput output(placing, 8 * held.size());
        try {
          Decompress(input, output.sink(), {}, threads);
          ADD_FAILURE() << "restored without a failure";
        } catch (const CodecError& error) {
          EXPECT_EQ(error.reason(), c.reason);
          EXPECT_EQ(error.first(), c.first);
        }
        EXPECT_EQ(output.bytes().size(), expected.size());
        EXPECT_TRUE(output.bytes() == expected);
      }
    }
  }
}

}  // namespace
}  // namespace vorsel::codec
