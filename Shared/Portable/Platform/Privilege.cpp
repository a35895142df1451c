#include "Shared/Portable/Platform/Privilege.h"

#include "Shared/Portable/Exceptions/WindowsError.h"

#include <cerrno>
#include <linux/capability.h>
#include <string_view>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

struct PrivilegeCapability {
  std::string_view privilege;
  int capability;
};

constexpr PrivilegeCapability PrivilegeCapabilities[] = {
    {"SeTakeOwnershipPrivilege", CAP_CHOWN},
    {"SeDebugPrivilege", CAP_KILL},
};

// The capability sets of the calling thread (pid 0), in the 64-bit layout.
struct ThreadCapabilities {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
};

using CapabilitySet = __u32 __user_cap_data_struct::*;

bool Has(const ThreadCapabilities& caps, CapabilitySet set, int capability) {
  return (caps.data[CAP_TO_INDEX(capability)].*set & CAP_TO_MASK(capability)) != 0;
}

}  // namespace

std::optional<int> CapabilityOfPrivilege(UTF8Ref privilegeName) {
  for (const auto& entry : PrivilegeCapabilities)
    if (entry.privilege == privilegeName.View()) return entry.capability;
  return std::nullopt;
}

bool EnablePrivilege(UTF8Ref privilegeName) {
  const std::optional<int> capability = CapabilityOfPrivilege(privilegeName);
  if (!capability) ThrowWindowsError(Windows::Error(EINVAL));

  ThreadCapabilities caps;
  ThrowLastWindowsErrorIfFalse(::syscall(SYS_capget, &caps.header, caps.data) == 0);
  if (Has(caps, &__user_cap_data_struct::effective, *capability)) return true;
  if (!Has(caps, &__user_cap_data_struct::permitted, *capability)) return false;

  caps.data[CAP_TO_INDEX(*capability)].effective |= CAP_TO_MASK(*capability);
  ThrowLastWindowsErrorIfFalse(::syscall(SYS_capset, &caps.header, caps.data) == 0);
  return true;
}
