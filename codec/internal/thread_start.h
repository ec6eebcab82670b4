// How a worker thread of the codec is started.
#pragma once

#include <functional>
#include <thread>

namespace vorsel::codec {

// Starts a thread that runs `body`, or throws (std::system_error, as
// std::thread does) when the system refuses one. A team that is refused
// carries on with the threads it has.
using ThreadStarter = std::function<std::thread(std::function<void()> body)>;

// The starter of every pass: on POSIX systems the new thread blocks the
// signals that end a run (HUP, INT, TERM, PIPE, XFSZ, ALRM, USR1, USR2,
// VTALRM, PROF), so that they reach the calling thread, whose handlers
// remove the run's output. The thread inherits the mask at its creation,
// so no signal can arrive before it is blocked.
std::thread StartWorkerThread(std::function<void()> body);

}  // namespace vorsel::codec
