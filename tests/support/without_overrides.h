// Root as any other owner would be: for the scope of one object, the calling
// thread works without the capabilities that let root past permission bits
// (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER). They leave only its
// effective set, so the destructor takes them back. Linux only; a user
// without them is left as it is.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

namespace vorsel::test_support {

class WithoutOverrides {
 public:
  WithoutOverrides() {
    if (!Get(saved_)) return;
    __user_cap_data_struct lowered[_LINUX_CAPABILITY_U32S_3] = {saved_[0], saved_[1]};
    lowered[0].effective &= ~kOverrides;
    dropped_ = Set(lowered);
  }
  ~WithoutOverrides() {
    if (dropped_) Set(saved_);
  }
  WithoutOverrides(const WithoutOverrides&) = delete;
  WithoutOverrides& operator=(const WithoutOverrides&) = delete;

  // False when the thread's capabilities could not be read or changed.
  bool dropped() const { return dropped_; }

 private:
  // All three are below 32, in the first word of each set.
  static constexpr std::uint32_t kOverrides =
      (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

  static bool Get(__user_cap_data_struct (&data)[_LINUX_CAPABILITY_U32S_3]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
  }
  static bool Set(__user_cap_data_struct (&data)[_LINUX_CAPABILITY_U32S_3]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, data) == 0;
  }

  __user_cap_data_struct saved_[_LINUX_CAPABILITY_U32S_3] = {};
  bool dropped_ = false;
};

}  // namespace vorsel::test_support
