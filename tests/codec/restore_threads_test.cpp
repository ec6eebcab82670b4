#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "codec/thread_count.h"
#include "speed_choices.h"
#include "tree_shape.h"

namespace vorsel::codec {
namespace {

TreeShape WholeTreeWithShortestCode(int bits) {
  TreeShape shape;
  shape.whole = true;
  shape.shortest_code = bits;
  shape.longest_code = std::max(bits, 8);
  return shape;
}

// The default's threads for a restore follow the bytes the data part can
// restore to, not its own length: a 1-bit code restores 8 bytes a byte.
TEST(RestoreThreadsTest, CountTheBytesTheDataPartCanRestoreTo) {
  const unsigned cores = ResolveThreadCount(kEveryCore);
  const std::uint64_t data_bytes = kRestoredBytesPerWorker;
  struct Case {
    int shortest_code;  // 0: a tree that is not whole
    unsigned threads;
  };
  for (const Case c :
       {Case{1, std::min(8u, cores)}, Case{2, std::min(4u, cores)}, Case{8, 1u}, Case{0, 1u}}) {
    SCOPED_TRACE(c.shortest_code);
    const TreeShape shape =
        c.shortest_code > 0 ? WholeTreeWithShortestCode(c.shortest_code) : TreeShape{};
    EXPECT_EQ(RestoreThreads(data_bytes, shape, kEveryCore), c.threads);
    // A count given is taken as it is.
    EXPECT_EQ(RestoreThreads(data_bytes, shape, 6), 6u);
  }
  EXPECT_EQ(RestoreThreads(0, WholeTreeWithShortestCode(1), kEveryCore), 1u);
}

}  // namespace
}  // namespace vorsel::codec
