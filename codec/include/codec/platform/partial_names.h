// The names of unfinished outputs, for a signal handler to remove before
// the process ends (POSIX). A temporary file that has a name (where the
// file system has no unnamed files, or for the moment of a replacing
// commit) would otherwise outlive a run ended by a signal.
//
// The list is the process's own: a handler can reach nothing else. Adding
// and dropping happen on the thread that runs the commit; the removal may
// run in a signal handler on any thread and uses only unlinkat().
#pragma once

#include <signal.h>

#include <string_view>

namespace vorsel::codec::platform {

// Holds back every signal that can be caught for its lifetime, so that a
// name is never made without being on the list.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t saved_;
};

// Puts `name` (a temporary file's, short) in the folder open as `folder`
// on the list; call it with signals held, right after the name was made.
void AddPartialName(int folder, std::string_view name);
// Takes `name` off the list; call it once the name is gone or is the
// output's.
void DropPartialName(int folder, std::string_view name);
// Told of a name on the list that could not be removed (its folder lost
// its write permission during the run); called from a signal handler, so
// it may only do what a handler may.
using LeftNameReport = void (*)(std::string_view name) noexcept;

// Removes every name on the list, telling `report` (when given) of each
// that stays. Async-signal-safe.
void RemovePartialNames(LeftNameReport report = nullptr) noexcept;

}  // namespace vorsel::codec::platform
