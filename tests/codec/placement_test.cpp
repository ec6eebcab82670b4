// Sinks that take bytes out of order: runs whose workers place their own
// output give the bytes that a sink taking them in order gets, in a buffer
// and in a file; a placement that fails fails the run; a buffer takes
// nothing past its end; positional writes land where they are told.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "codec/codec.h"
#include "codec/codec_error.h"
#include "codec/target_file.h"
#include "scratch_folder.h"
#include "test_support.h"

namespace vorsel::codec {
namespace {

namespace fs = std::filesystem;
using fixtures::Bytes;
using fixtures::CompressWith;
using fixtures::SkewedBytes;

std::vector<std::uint8_t> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

using Pass = std::function<void(ByteSource&, ByteSink&)>;

Pass Compressing(unsigned threads) {
  return [threads](ByteSource& in, ByteSink& out) { Compress(in, out, {}, threads); };
}
Pass Restoring(unsigned threads) {
  return [threads](ByteSource& in, ByteSink& out) { Decompress(in, out, {}, threads); };
}

// Passes everything to a placing sink, but fails the `failing`th placement
// as a full disk does.
class FailingPlacementSink final : public ByteSink, private Placement {
 public:
  FailingPlacementSink(ByteSink& sink, int failing) : sink_(sink), failing_(failing) {}
  void Write(std::span<const std::uint8_t> bytes) override { sink_.Write(bytes); }
  const std::string& name() const override { return sink_.name(); }
  Placement* placement() override {
    inner_ = sink_.placement();
    return this;
  }
  int placements() const { return placements_; }

 private:
  void PlaceAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
    if (++placements_ == failing_) throw CodecError(Operation::kWrite, name(), ENOSPC);
    inner_->PlaceAt(offset, bytes);
  }
  void Extend(std::uint64_t count) override { inner_->Extend(count); }

  ByteSink& sink_;
  Placement* inner_ = nullptr;
  const int failing_;
  std::atomic<int> placements_ = 0;
};

class PlacementTest : public ::testing::Test {
 protected:
  // The bytes `run` gives `input` in a committed file.
  std::vector<std::uint8_t> IntoFile(const Pass& run, const std::vector<std::uint8_t>& input) {
    const fs::path path = scratch_.path() / "output";
    MemorySource source(input);
    TargetFile file(path.string());
    run(source, file);
    file.Commit();
    return ReadAll(path);
  }
  // The bytes `run` gives `input` in a buffer of `capacity` bytes.
  static std::vector<std::uint8_t> IntoBuffer(const Pass& run,
                                              const std::vector<std::uint8_t>& input,
                                              std::size_t capacity) {
    MemorySource source(input);
    fixtures::TestOutput output(true, capacity);
    run(source, output.sink());
    return output.bytes();
  }

  const test_support::ScratchFolder scratch_{"vorsel-placement-"};
};

TEST_F(PlacementTest, PlacedRunsGiveTheBytesOfARunInOrder) {
  struct Case {
    std::string name;
    std::vector<std::uint8_t> source;
    std::vector<std::uint8_t> archive;
    bool made_here;  // by the writer, not by hand
  };
  std::vector<Case> cases;
  // 17 pieces that meet at every bit phase, a last piece of one byte, and
  // text-like data of 3 MiB.
  for (auto [name, source] : {std::pair{"17 pieces", SkewedBytes((16 << 16) + 12345, 1)},
                              std::pair{"a last piece of one byte", SkewedBytes((1 << 20) + 1, 4)},
                              std::pair{"3 MiB", SkewedBytes(3 << 20, 2)}}) {
    std::vector<std::uint8_t> archive = CompressWith(source, 1);
    cases.push_back({name, std::move(source), std::move(archive), true});
  }
  for (fixtures::OutOfStep& c : fixtures::OutOfStepArchives()) {
    const bool made_here = c.archive == CompressWith(c.restored, 1);
    cases.push_back({c.name, std::move(c.restored), std::move(c.archive), made_here});
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const unsigned threads : {1u, 2u, 3u, 8u}) {
      SCOPED_TRACE(::testing::Message() << threads << " threads");
      EXPECT_TRUE(IntoBuffer(Restoring(threads), c.archive, c.source.size()) == c.source);
      EXPECT_TRUE(IntoFile(Restoring(threads), c.archive) == c.source);
      if (!c.made_here) continue;
      EXPECT_TRUE(IntoBuffer(Compressing(threads), c.source, c.archive.size()) == c.archive);
      EXPECT_TRUE(IntoFile(Compressing(threads), c.source) == c.archive);
    }
  }
}

// A placement refused on any thread fails the run with its error, and the
// file the run was writing is gone.
TEST_F(PlacementTest, AFailedPlacementFailsTheRun) {
  const std::vector<std::uint8_t> source = SkewedBytes(3 << 20, 11);
  const std::vector<std::uint8_t> archive = CompressWith(source, 1);
  const fs::path path = scratch_.path() / "output";
  for (const bool restoring : {false, true}) {
    for (const unsigned threads : {2u, 8u}) {
      for (const int failing : {1, 2, 7}) {
        SCOPED_TRACE(::testing::Message() << (restoring ? "restoring" : "compressing") << " on "
                                          << threads << " threads, placement " << failing);
        MemorySource input(restoring ? archive : source);
        int placements = 0;
        try {
          TargetFile file(path.string());
          FailingPlacementSink sink(file, failing);
          try {
            (restoring ? Restoring(threads) : Compressing(threads))(input, sink);
            ADD_FAILURE() << "succeeded";
          } catch (...) {
            placements = sink.placements();
            throw;
          }
        } catch (const CodecError& error) {
          EXPECT_EQ(error.system_error(), ENOSPC);
          EXPECT_EQ(error.path(), path.string());
        }
        EXPECT_GE(placements, failing);
        EXPECT_TRUE(fs::is_empty(scratch_.path()));
      }
    }
  }
}

TEST_F(PlacementTest, ABufferTakesNothingPastItsEnd) {
  std::vector<std::uint8_t> buffer(8, 0);
  BufferSink sink(buffer, "buffer");
  sink.Write(Bytes("abc"));
  Placement& placement = *sink.placement();
  placement.PlaceAt(2, Bytes("fgh"));
  placement.PlaceAt(0, Bytes("de"));
  for (const auto& [offset, size] : {std::pair{0, 6}, std::pair{5, 1}, std::pair{6, 0}}) {
    try {
      placement.PlaceAt(std::uint64_t(offset), std::vector<std::uint8_t>(std::size_t(size), 'x'));
      ADD_FAILURE() << size << " bytes placed at " << offset;
    } catch (const CodecError& error) {
      EXPECT_EQ(error.system_error(), ENOSPC);
      EXPECT_EQ(error.path(), "buffer");
    }
  }
  placement.Extend(5);
  EXPECT_THROW(sink.Write(Bytes("xy")), CodecError);
  EXPECT_EQ(sink.used(), 8u);
  EXPECT_EQ(buffer, Bytes("abcdefgh"));

  // A run whose output does not fit fails, at every thread count.
  const std::vector<std::uint8_t> source = SkewedBytes(3 << 20, 12);
  const std::size_t archive_size = CompressWith(source, 1).size();
  for (const unsigned threads : {1u, 8u})
    EXPECT_THROW(IntoBuffer(Compressing(threads), source, archive_size - 1), CodecError) << threads;
}

// Writes name their offsets: placed out of order and written after, the
// bytes land in the file where they belong.
TEST_F(PlacementTest, PositionalWritesLandWhereTheyAreTold) {
  const fs::path path = scratch_.path() / "output";
  TargetFile file(path.string());
  file.Write(Bytes("head:"));
  Placement& placement = *file.placement();
  placement.PlaceAt(6, Bytes("ghi"));
  placement.PlaceAt(0, Bytes("abc"));
  placement.PlaceAt(3, Bytes("def"));
  placement.Extend(9);
  file.Write(Bytes(":tail"));
  // Placing again starts from the new end.
  file.placement()->PlaceAt(0, Bytes("!"));
  file.placement()->Extend(1);
  EXPECT_EQ(file.Length(), 20u);
  file.Commit();
  EXPECT_EQ(ReadAll(path), Bytes("head:abcdefghi:tail!"));
}

}  // namespace
}  // namespace vorsel::codec
