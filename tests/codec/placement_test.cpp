// Sinks that take bytes out of order: runs whose workers place their own
// output give the bytes that a sink taking them in order gets; a placement
// that fails fails the run; a buffer takes nothing past its end; a run on
// one thread that decodes into a buffer's room gives the bytes of one that
// appends.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "codec/codec.h"
#include "codec/codec_error.h"
#include "test_support.h"

namespace vorsel::codec {
namespace {

using fixtures::Bytes;
using fixtures::CompressWith;
using fixtures::Random;
using fixtures::SkewedBytes;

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

// The bytes `run` gives `input` in a buffer of `capacity` bytes.
std::vector<std::uint8_t> IntoBuffer(const Pass& run, const std::vector<std::uint8_t>& input,
                                     std::size_t capacity) {
  MemorySource source(input);
  fixtures::TestOutput output(true, capacity);
  run(source, output.sink());
  return output.bytes();
}

TEST(PlacementTest, PlacedRunsGiveTheBytesOfARunInOrder) {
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
      if (!c.made_here) continue;
      EXPECT_TRUE(IntoBuffer(Compressing(threads), c.source, c.archive.size()) == c.archive);
    }
  }
}

// A placement refused on any thread fails the run with its error, and the
// output holds no byte after a hole.
TEST(PlacementTest, AFailedPlacementFailsTheRun) {
  const std::vector<std::uint8_t> source = SkewedBytes(3 << 20, 11);
  const std::vector<std::uint8_t> archive = CompressWith(source, 1);
  for (const bool restoring : {false, true}) {
    const std::vector<std::uint8_t>& input = restoring ? archive : source;
    const std::vector<std::uint8_t>& expected = restoring ? source : archive;
    for (const unsigned threads : {2u, 8u}) {
      for (const int failing : {1, 2, 7}) {
        SCOPED_TRACE(::testing::Message() << (restoring ? "restoring" : "compressing") << " on "
                                          << threads << " threads, placement " << failing);
        MemorySource in(input);
        std::vector<std::uint8_t> buffer(expected.size());
        BufferSink placed(buffer, "buffer");
        FailingPlacementSink sink(placed, failing);
        try {
          (restoring ? Restoring(threads) : Compressing(threads))(in, sink);
          ADD_FAILURE() << "succeeded";
        } catch (const CodecError& error) {
          EXPECT_EQ(error.system_error(), ENOSPC);
          EXPECT_EQ(error.path(), "buffer");
        }
        EXPECT_GE(sink.placements(), failing);
        EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + std::ptrdiff_t(placed.used()),
                               expected.begin()));
      }
    }
  }
}

TEST(PlacementTest, ABufferTakesNothingPastItsEnd) {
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

TEST(PlacementTest, WritesFromABuffersRoomMoveThemToItsEnd) {
  std::vector<std::uint8_t> buffer(8, 0);
  BufferSink sink(buffer, "buffer");
  sink.Write(Bytes("ab"));
  EXPECT_TRUE(sink.RoomAtEnd(7).empty());
  const std::span<std::uint8_t> room = sink.RoomAtEnd(6);
  ASSERT_EQ(room.data(), buffer.data() + 2);
  std::copy_n(Bytes("cdXefg").begin(), 6, room.begin());
  sink.Write(room.first(2));    // in place
  sink.Write(room.subspan(3));  // moved down over the byte dropped
  EXPECT_EQ(sink.used(), 7u);
  EXPECT_EQ(std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + 7), Bytes("abcdefg"));
}

TEST(PlacementTest, OneThreadRestoresIntoABuffersRoomAsIntoMemory) {
  // The buffer has room for the span decoder's output at first, and not
  // for the last spans when it is as long as the restored bytes.
  Random random(31);
  std::vector<std::uint8_t> seventeen_values(3 << 20);
  for (auto& byte : seventeen_values) byte = static_cast<std::uint8_t>(random.Below(17));
  const std::vector<std::uint8_t> sources[] = {SkewedBytes(3 << 20, 13),
                                               fixtures::EveryValueEquallyOften(3 << 20),
                                               seventeen_values, SkewedBytes(1000, 14)};
  for (const auto& source : sources) {
    const std::vector<std::uint8_t> archive = CompressWith(source, 1);
    for (const std::size_t extra : {std::size_t{0}, std::size_t{100}, source.size()}) {
      SCOPED_TRACE(::testing::Message() << source.size() << " bytes, " << extra << " to spare");
      EXPECT_EQ(IntoBuffer(Restoring(1), archive, source.size() + extra), source);
    }
  }
}

}  // namespace
}  // namespace vorsel::codec
