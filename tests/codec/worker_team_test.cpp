// The worker team: threads the system refuses, exceptions on a worker and
// the signals a worker leaves to the calling thread.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <set>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <pthread.h>
#include <signal.h>
#endif

#include "thread_starters.h"
#include "worker_team.h"

namespace vorsel::codec {
namespace {

TEST(WorkerTeamTest, GoesOnWithTheThreadsThatStarted) {
  for (const unsigned allowed : {0u, 1u, 3u}) {
    SCOPED_TRACE(::testing::Message() << allowed << " threads allowed");
    std::mutex lock;
    std::set<unsigned> indices;
    WorkerTeam team(5, fixtures::StarterThatRefusesAfter(allowed));
    EXPECT_EQ(team.size(), allowed);
    std::set<unsigned> expected;
    for (unsigned i = 0; i < allowed; ++i) expected.insert(i);
    // A second job on the same team reaches every thread again.
    for (int job = 0; job < 2; ++job) {
      indices.clear();
      WorkerTeam::Job running = team.Run([&](unsigned index) {
        const std::lock_guard<std::mutex> hold(lock);
        indices.insert(index);
      });
      running.Finish();
      EXPECT_EQ(indices, expected) << "job " << job;
    }
  }
}

TEST(WorkerTeamTest, CarriesAWorkersExceptionToTheCallingThread) {
  WorkerTeam team(4);
  WorkerTeam::Job job = team.Run([&](unsigned index) {
    if (index == 2) throw std::bad_alloc();
    // The others wait until the failure stops the job.
    std::unique_lock<std::mutex> hold(team.lock());
    team.workers().wait(hold, [&] { return team.stopping(); });
  });
  EXPECT_THROW(job.Finish(), std::bad_alloc);
  EXPECT_TRUE(team.failed());
}

#ifndef _WIN32
TEST(WorkerTeamTest, WorkersLeaveTheSignalsThatEndARunToTheCallingThread) {
  const int signals[] = {SIGHUP,  SIGINT,  SIGTERM, SIGPIPE,   SIGXFSZ,
                         SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF};
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, nullptr, &before);
  std::vector<sigset_t> masks(3);
  WorkerTeam team(3);
  team.Run([&](unsigned index) { pthread_sigmask(SIG_BLOCK, nullptr, &masks[index]); }).Finish();
  for (const sigset_t& mask : masks) {
    for (const int signal : signals) EXPECT_EQ(sigismember(&mask, signal), 1) << signal;
  }
  sigset_t after;
  pthread_sigmask(SIG_BLOCK, nullptr, &after);
  for (const int signal : signals)
    EXPECT_EQ(sigismember(&after, signal), sigismember(&before, signal)) << signal;
}
#endif

}  // namespace
}  // namespace vorsel::codec
