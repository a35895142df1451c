// Privileges, named as the rest of the system names them, stand for Linux
// capabilities. Capabilities belong to a thread, not to the process: enabling
// one affects only the calling thread, and only a capability the thread is
// permitted to hold can be switched on.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

#include <optional>

// The capability a privilege stands for:
//   "SeTakeOwnershipPrivilege"  CAP_CHOWN  giving a file to another owner
//   "SeDebugPrivilege"          CAP_KILL   ending another account's process
// Nothing for any other name.
std::optional<int> CapabilityOfPrivilege(UTF8Ref privilegeName);

// Switches the privilege's capability on in the calling thread's effective
// set and says whether it is on afterwards: false when the thread is not
// permitted to hold it (an ordinary account), so that the operation it was
// wanted for then fails with the system's own refusal. A name without a
// capability raises Windows::Error (EINVAL); a failed capability call raises
// Windows::Error with its errno.
bool EnablePrivilege(UTF8Ref privilegeName);
