#include "Shared/Store/Permissions/Permissions.h"

#include <gtest/gtest.h>

TEST(PermissionsTest, DefaultBlockGrantsNothingButUnrestrictedLogin) {
  const Permissions block;
  EXPECT_FALSE(block.isMaster || block.customContent || block.showOtherUsersActions || block.stopOtherUsersActions ||
               block.canCreateActions || block.canLock || block.canSendMultipleRefresh || block.canSubmitQueries ||
               block.consoleLogin || block.apiLogin || block.webUILogin);
  EXPECT_EQ(block.postActionBehaviorPrivilege, 0);
  EXPECT_EQ(block.actionScriptCommandsPrivilege, 0);
  EXPECT_EQ(block.unmanagedAssetPrivilege, 0);
  EXPECT_EQ(block.loginPermission, 2);
}

TEST(PermissionsTest, MergeOrsFlagsAndTakesGreaterEnumerations) {
  Permissions accumulated;
  accumulated.canLock = true;
  accumulated.postActionBehaviorPrivilege = 2;
  accumulated.unmanagedAssetPrivilege = 1;
  Permissions role;
  role.customContent = true;
  role.postActionBehaviorPrivilege = 1;
  role.actionScriptCommandsPrivilege = 1;
  role.unmanagedAssetPrivilege = 2;

  accumulated.Merge(role);
  EXPECT_TRUE(accumulated.canLock);
  EXPECT_TRUE(accumulated.customContent);
  EXPECT_FALSE(accumulated.isMaster);
  EXPECT_FALSE(accumulated.consoleLogin);
  EXPECT_EQ(accumulated.postActionBehaviorPrivilege, 2);
  EXPECT_EQ(accumulated.actionScriptCommandsPrivilege, 1);
  EXPECT_EQ(accumulated.unmanagedAssetPrivilege, 2);
}

TEST(PermissionsTest, MergingAMasterRoleGrantsWhatMasterImplies) {
  Permissions accumulated;
  accumulated.loginPermission = 0;
  Permissions role;
  role.isMaster = true;

  accumulated.Merge(role);
  EXPECT_TRUE(accumulated.isMaster);
  EXPECT_TRUE(accumulated.consoleLogin);
  EXPECT_TRUE(accumulated.apiLogin);
  EXPECT_TRUE(accumulated.webUILogin);
  EXPECT_TRUE(accumulated.stopOtherUsersActions);
  EXPECT_EQ(accumulated.loginPermission, 2);
  EXPECT_FALSE(accumulated.canSubmitQueries);
}

TEST(PermissionsTest, LoginPermissionTakesNoPartInEquality) {
  Permissions a;
  Permissions b;
  b.loginPermission = 0;
  EXPECT_EQ(a, b);
  b.canSubmitQueries = true;
  EXPECT_NE(a, b);
}
