#include <sched.h>

#include <gtest/gtest.h>

#include "codec/thread_count.h"

namespace vorsel::codec {
namespace {

// The thread's own mask, put back when the test ends: other tests of this
// process run on every core again.
class AffinityMask {
 public:
  AffinityMask() { saved_ = ::sched_getaffinity(0, sizeof mask_, &mask_) == 0; }
  ~AffinityMask() {
    if (saved_) ::sched_setaffinity(0, sizeof mask_, &mask_);
  }
  AffinityMask(const AffinityMask&) = delete;
  AffinityMask& operator=(const AffinityMask&) = delete;

  bool saved() const { return saved_; }
  const cpu_set_t& mask() const { return mask_; }

 private:
  cpu_set_t mask_;
  bool saved_ = false;
};

// Every core means those the process may run on: under `taskset -c 2-14`
// the default started 15 threads for 13 cores, which then waited for
// each other.
TEST(UsableCoresTest, EveryCoreMeansTheCoresOfTheAffinityMask) {
  const AffinityMask original;
  ASSERT_TRUE(original.saved());
  EXPECT_EQ(ResolveThreadCount(kEveryCore), unsigned(CPU_COUNT(&original.mask())));
  // The first core of the mask alone, then the first two where there are.
  cpu_set_t narrowed;
  CPU_ZERO(&narrowed);
  unsigned kept = 0;
  for (int cpu = 0; cpu < CPU_SETSIZE && kept < 2; ++cpu) {
    if (!CPU_ISSET(cpu, &original.mask())) continue;
    CPU_SET(cpu, &narrowed);
    ++kept;
    ASSERT_EQ(::sched_setaffinity(0, sizeof narrowed, &narrowed), 0);
    EXPECT_EQ(ResolveThreadCount(kEveryCore), kept);
  }
  // A count given is taken as it is, whatever the mask.
  EXPECT_EQ(ResolveThreadCount(8), 8u);
}

}  // namespace
}  // namespace vorsel::codec
