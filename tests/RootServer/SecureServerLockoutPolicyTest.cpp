#include "RootServer/SecureServerLockoutPolicy.h"

#include "Shared/Database/AdminFieldNames.h"
#include "Shared/Database/AdminFields.h"
#include "Shared/Database/DatabaseConnection.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <gtest/gtest.h>

namespace {

class SecureServerLockoutPolicyTest : public SchemaDatabaseTest {};

TEST_F(SecureServerLockoutPolicyTest, FiveAttemptsAndThirtySecondsUnlessTheDeploymentSaysOtherwise) {
  SecureServerLockoutPolicy policy(Server().Parameters(DatabaseName()));
  EXPECT_EQ(policy.GetMaxLoginAttempts(), 5u);
  EXPECT_EQ(policy.GetLockoutDuration(), 30'000'000);

  const auto connection = Connect();
  SetAdminField(*connection, AccountLockoutThresholdFieldID, UTF8Ref("3"));
  SetAdminField(*connection, AccountLockoutDurationSecondsFieldID, UTF8Ref("600"));
  // Read anew at every question.
  EXPECT_EQ(policy.GetMaxLoginAttempts(), 3u);
  EXPECT_EQ(policy.GetLockoutDuration(), 600'000'000);
}

}  // namespace
