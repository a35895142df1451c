#include "Shared/Store/Permissions/EffectivePermissionStore.h"

#include <gtest/gtest.h>

namespace {

UserInfo Operator(std::uint32_t id, const char* name, bool master = false) {
  UserInfo user;
  user.userID = id;
  user.mastheadUsername = AutoUString<UTF8>(UTF8Ref(std::string(name)));
  user.permissions.isMaster = master;
  return user;
}

UserRole Role(std::set<std::uint32_t> explicitUsers, std::set<std::uint32_t> inheritedUsers,
              const Permissions& permissions) {
  UserRole role;
  role.explicitUsers = std::move(explicitUsers);
  role.inheritedUsers = std::move(inheritedUsers);
  role.permissions = permissions;
  return role;
}

class EffectivePermissionStoreTest : public testing::Test {
protected:
  EffectivePermissionStoreTest() : store_(Operators(), Roles()) {}

  static OperatorsByName Operators() {
    OperatorsByName operators;
    operators.Add(Operator(1, "alice"));
    operators.Add(Operator(2, "bob", true));
    operators.Add(Operator(3, "carol"));
    operators.Add(Operator(4, "dave"));
    return operators;
  }
  static UserRoleMap Roles() {
    Permissions locking;
    locking.canLock = true;
    locking.postActionBehaviorPrivilege = 1;
    Permissions querying;
    querying.canSubmitQueries = true;
    querying.postActionBehaviorPrivilege = 2;
    Permissions master;
    master.isMaster = true;
    return {{10, Role({1}, {}, locking)}, {11, Role({}, {1}, querying)}, {12, Role({3}, {}, master)}};
  }

  EffectivePermissionStore store_;
};

}  // namespace

TEST_F(EffectivePermissionStoreTest, MergesEveryRoleTheOperatorIsIn) {
  const Permissions& alice = store_.GetEffectivePermissions(UTF8Ref("alice"));
  EXPECT_TRUE(alice.canLock);
  EXPECT_TRUE(alice.canSubmitQueries);
  EXPECT_EQ(alice.postActionBehaviorPrivilege, 2);
  EXPECT_FALSE(alice.isMaster);

  // The operator map ignores case; the result is that of the operator.
  EXPECT_TRUE(store_.GetEffectivePermissions(UTF8Ref("ALICE")).canLock);
}

TEST_F(EffectivePermissionStoreTest, OperatorInNoRoleHasTheDefaultBlock) {
  EXPECT_EQ(store_.GetEffectivePermissions(UTF8Ref("bob")), Permissions());
  EXPECT_EQ(store_.GetEffectivePermissions(UTF8Ref("dave")), Permissions());
}

TEST_F(EffectivePermissionStoreTest, MasterFromOwnRecordOrFromRoles) {
  struct Case {
    const char* name;
    bool rolesOnly;
    bool master;
  };
  for (const Case& c : {Case{"bob", false, true}, Case{"bob", true, false}, Case{"carol", false, true},
                        Case{"carol", true, true}, Case{"alice", false, false}, Case{"dave", true, false}}) {
    SCOPED_TRACE(std::string(c.name) + (c.rolesOnly ? " roles only" : ""));
    EXPECT_EQ(store_.IsMaster(UTF8Ref(std::string(c.name)), c.rolesOnly), c.master);
  }
}

TEST_F(EffectivePermissionStoreTest, ResultsAreCachedByNameAndNeverRecomputed) {
  EXPECT_TRUE(store_.GetEffectivePermissions(UTF8Ref("alice")).canLock);
  store_.Roles().clear();
  EXPECT_TRUE(store_.GetEffectivePermissions(UTF8Ref("alice")).canLock);
  EXPECT_TRUE(store_.GetEffectivePermissions(UTF8Ref("alice")).canSubmitQueries);
  // The cache is keyed byte for byte: another spelling is worked out anew.
  EXPECT_FALSE(store_.GetEffectivePermissions(UTF8Ref("Alice")).canLock);
}

TEST_F(EffectivePermissionStoreTest, UnknownNameIsNoOperator) {
  EXPECT_THROW(store_.GetEffectivePermissions(UTF8Ref("mallory")), NoSuchUserID);
  EXPECT_THROW(store_.IsMaster(UTF8Ref("mallory"), true), NoSuchUserID);
  EXPECT_THROW(store_.IsMaster(UTF8Ref("mallory"), false), NoSuchUserID);
}
