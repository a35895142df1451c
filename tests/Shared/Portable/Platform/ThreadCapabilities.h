// Reads and narrows the capability sets of the calling thread, for tests of
// code that must work when a capability is permitted but not switched on, or
// not permitted at all. Run such a test on a thread of its own: the change
// lasts as long as the thread.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ThreadCapabilities {

struct Sets {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
};

inline bool Read(Sets& sets) { return ::syscall(SYS_capget, &sets.header, sets.data) == 0; }

inline bool IsEffective(int capability) {
  Sets sets;
  return Read(sets) && (sets.data[CAP_TO_INDEX(capability)].effective & CAP_TO_MASK(capability)) != 0;
}

inline bool IsPermitted(int capability) {
  Sets sets;
  return Read(sets) && (sets.data[CAP_TO_INDEX(capability)].permitted & CAP_TO_MASK(capability)) != 0;
}

// Switches the capability off in the effective set, and with `alsoPermitted`
// gives it up for good (for this thread).
inline bool Drop(int capability, bool alsoPermitted) {
  Sets sets;
  if (!Read(sets)) return false;
  sets.data[CAP_TO_INDEX(capability)].effective &= ~CAP_TO_MASK(capability);
  if (alsoPermitted) sets.data[CAP_TO_INDEX(capability)].permitted &= ~CAP_TO_MASK(capability);
  return ::syscall(SYS_capset, &sets.header, sets.data) == 0;
}

}  // namespace ThreadCapabilities
