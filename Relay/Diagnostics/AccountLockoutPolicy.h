// How many failed logins lock an account, and for how long. The login code
// asks the policy each time it counts a failure, so a policy may read its
// values anew from wherever they are kept; its errors reach the login code.
#pragma once

#include <cstdint>

class AccountLockoutPolicy {
public:
  virtual ~AccountLockoutPolicy() = default;

  virtual std::uint32_t GetMaxLoginAttempts() = 0;
  // Microseconds.
  virtual std::int64_t GetLockoutDuration() = 0;
};
