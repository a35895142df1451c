#include "RootServer/SecureServerLockoutPolicy.h"

#include "Shared/Database/AdminFields.h"
#include "Shared/Database/DatabaseConnection.h"

SecureServerLockoutPolicy::SecureServerLockoutPolicy(DatabaseConnectionParameters parameters)
    : parameters_(std::move(parameters)) {}

std::uint32_t SecureServerLockoutPolicy::GetMaxLoginAttempts() {
  DatabaseConnection connection(parameters_);
  return GetAccountLockoutThreshold(connection);
}

std::int64_t SecureServerLockoutPolicy::GetLockoutDuration() {
  DatabaseConnection connection(parameters_);
  return GetAccountLockoutDuration(connection);
}
