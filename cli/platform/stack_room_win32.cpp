/*
 * Runs the work on the calling thread and returns its status.
 */
#include "cli/platform/stack_room.h"

namespace vorsel::cli {

int RunWithStackRoom(const std::function<int()>& work) { return work(); }

}  // namespace vorsel::cli
