// Room on the stack for a run, whatever `ulimit -s` says.
#pragma once

#include <functional>

namespace vorsel::cli {

// Runs `work` and returns its status. POSIX: where the stack limit is
// smaller than a run may need (`ulimit -s 24` leaves 24 KiB, and a
// compression's tables alone take 17), `work` runs on a thread of its own
// whose stack has that room, and every thread started later (the codec's
// workers, which would get the limit's size) gets as much; the calling
// thread then waits with every signal blocked, so that those that end a run
// reach the thread that runs it, which holds them around its commits. When
// no such thread can start, says that the stack is too small and returns 1.
// Windows sets a thread's stack when the program is linked: `work` runs here.
int RunWithStackRoom(const std::function<int()>& work);

}  // namespace vorsel::cli
