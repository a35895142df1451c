// The lockout policy of the root server's logins, read from the deployment's
// admin fields at every question through a connection of its own: 5 failed
// attempts and 30 seconds unless the administrator set other values.
// Database errors reach the login code.
#pragma once

#include "Relay/Diagnostics/AccountLockoutPolicy.h"
#include "Shared/Database/DatabaseConnectionParameters.h"

class SecureServerLockoutPolicy : public AccountLockoutPolicy {
public:
  explicit SecureServerLockoutPolicy(DatabaseConnectionParameters parameters);

  std::uint32_t GetMaxLoginAttempts() override;
  std::int64_t GetLockoutDuration() override;

private:
  DatabaseConnectionParameters parameters_;
};
