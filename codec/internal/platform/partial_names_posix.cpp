#include "codec/platform/partial_names.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace vorsel::codec::platform {
namespace {

struct PartialName {
  // Set last when the entry is filled, cleared first when it is dropped:
  // a handler reads the folder and the name only while it is true.
  std::atomic<bool> used = false;
  int folder = -1;
  char name[64] = {};
};

// huf makes one output at a time; the window's jobs may make a few at once
// (it installs no handler, but the list serves every caller alike).
PartialName partial_names[4];

bool Matches(const PartialName& entry, int folder, std::string_view name) {
  return entry.used.load(std::memory_order_acquire) && entry.folder == folder && name == entry.name;
}

}  // namespace

SignalsHeld::SignalsHeld() {
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &saved_);
}

SignalsHeld::~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

void AddPartialName(int folder, std::string_view name) {
  if (name.size() >= sizeof PartialName::name) return;
  for (PartialName& entry : partial_names) {
    if (entry.used.load(std::memory_order_acquire)) continue;
    entry.folder = folder;
    std::memcpy(entry.name, name.data(), name.size());
    entry.name[name.size()] = '\0';
    entry.used.store(true, std::memory_order_release);
    return;
  }
}

void DropPartialName(int folder, std::string_view name) {
  for (PartialName& entry : partial_names) {
    if (Matches(entry, folder, name)) entry.used.store(false, std::memory_order_release);
  }
}

void RemovePartialNames(LeftNameReport report) noexcept {
  static_assert(std::atomic<bool>::is_always_lock_free, "a handler may not wait for a lock");
  for (PartialName& entry : partial_names) {
    if (!entry.used.load(std::memory_order_acquire)) continue;
    if (::unlinkat(entry.folder, entry.name, 0) != 0 && errno != ENOENT && report != nullptr)
      report(entry.name);
  }
}

}  // namespace vorsel::codec::platform
