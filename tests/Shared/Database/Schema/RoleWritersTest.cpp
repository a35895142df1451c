// The role writers, each checked by the rows it leaves. The database is
// server 0, so a fresh version vector is 00000001 and each change adds 1.
#include <gtest/gtest.h>

#include <string>

#include "Shared/Database/ODBCException.h"
#include "tests/Shared/Database/Schema/SessionRoutineTest.h"

namespace {

class RoleWriters : public SessionRoutineTest {
 protected:
  void SetUp() override {
    SessionRoutineTest::SetUp();
    Run("INSERT INTO DBINFO (Version, ServerID, DatabaseEpoch) VALUES ('1', 0, now())");
  }

  void InsertRole(int roleID, const std::string& name) {
    Call("insert_role", {Int(roleID), Text(name), Bytes("0102"), Text("smime"), Text("about " + name), Int(0), Int(1),
                         Int(0), Int(1), Int(1), Int(0), Int(1), Int(0), Int(1), Int(0), Int(1), Int(2), Int(1), Int(2),
                         Text("signed")});
  }
  // Marks every row of the role's tables as arrived from server 3, so a test
  // sees which rows a writer changed.
  void MarkReplicated() {
    for (const char* table : {"ROLES", "ROLE_USER_ASSIGNMENTS", "ROLE_GROUP_ASSIGNMENTS",
                              "ROLE_EXTERNAL_SITE_ASSIGNMENTS", "ROLE_CUSTOM_SITE_ASSIGNMENTS"})
      Run(std::string("UPDATE ") + table + " SET OriginServerID = 3");
  }
};

TEST_F(RoleWriters, InsertingARole) {
  InsertRole(4, "Patchers");
  EXPECT_EQ(Rows("SELECT RoleID, Name, Computers, SubscriptionSMIME, Description, IsMaster, CustomContent, "
                 "ShowOtherUsersActions, StopOtherUsersActions, CanCreateActions, CanLock, CanSendMultipleRefresh, "
                 "CanSubmitQueries, ConsoleLogin, APILogin, WebUILogin, PostActionBehavior, ActionScriptCommands, "
                 "UnmanagedAssetPrivilege, IsDeleted, SignedData, ManyVersion, OriginServerID, "
                 "abs(extract(epoch FROM ModificationTime - timezone('UTC', now()))) < 60 FROM ROLES"),
            "4|Patchers|0102|smime|about Patchers|0|1|0|1|1|0|1|0|1|0|1|2|1|2|0|signed|00000001|NULL|1");
  // A used identifier is the database's error; nothing changes.
  EXPECT_THROW(InsertRole(4, "Again"), ODBCException);
  EXPECT_EQ(Rows("SELECT count(*), min(Name) FROM ROLES"), "1|Patchers");
}

TEST_F(RoleWriters, UserAssignmentsSwitchFlagsAndKeepTheirRow) {
  Call("role_assign_user_explicit", {Int(4), Int(10)});
  EXPECT_EQ(Rows("SELECT Explicit, Inherited, InheritedFrom, ManyVersion FROM ROLE_USER_ASSIGNMENTS"), "1|0|NULL|00000001");
  MarkReplicated();
  Call("role_assign_user_inherited", {Int(4), Int(10), Text("cn=admins")});
  EXPECT_EQ(Rows("SELECT Explicit, Inherited, InheritedFrom, ManyVersion, OriginServerID FROM ROLE_USER_ASSIGNMENTS"),
            "1|1|cn=admins|00000002|NULL");
  Call("role_remove_user_explicit", {Int(4), Int(10)});
  EXPECT_EQ(Rows("SELECT Explicit, Inherited, InheritedFrom, ManyVersion FROM ROLE_USER_ASSIGNMENTS"),
            "0|1|cn=admins|00000003");
  Call("role_remove_user_inherited", {Int(4), Int(10)});
  EXPECT_EQ(Rows("SELECT Explicit, Inherited, InheritedFrom, ManyVersion FROM ROLE_USER_ASSIGNMENTS"), "0|0|NULL|00000004");

  Call("role_assign_user_inherited", {Int(4), Int(11), Text("cn=ops")});
  EXPECT_EQ(Rows("SELECT Explicit, Inherited, InheritedFrom, ManyVersion FROM ROLE_USER_ASSIGNMENTS WHERE UserID = 11"),
            "0|1|cn=ops|00000001");
  // Removing what was never assigned changes nothing.
  Call("role_remove_user_explicit", {Int(4), Int(12)});
  Call("role_remove_user_inherited", {Int(5), Int(10)});
  EXPECT_EQ(Rows("SELECT count(*) FROM ROLE_USER_ASSIGNMENTS"), "2");
}

TEST_F(RoleWriters, GroupAndSiteAssignmentsSetOrInsertAndUndelete) {
  Call("role_assign_group", {Int(4), Int(1), Text("cn=admins"), Text("Admins")});
  Call("role_assign_external_site", {Int(4), Int(7), Int(1)});
  Call("role_assign_custom_site", {Int(4), Text("Patches"), Int(2)});
  Run("UPDATE ROLE_GROUP_ASSIGNMENTS SET IsDeleted = 1");
  Run("UPDATE ROLE_EXTERNAL_SITE_ASSIGNMENTS SET IsDeleted = 1");
  Run("UPDATE ROLE_CUSTOM_SITE_ASSIGNMENTS SET IsDeleted = 1");
  MarkReplicated();

  Call("role_assign_group", {Int(4), Int(1), Text("cn=admins"), Text("Administrators")});
  Call("role_assign_external_site", {Int(4), Int(7), Int(0)});
  Call("role_assign_custom_site", {Int(4), Text("Patches"), Int(1)});
  EXPECT_EQ(Rows("SELECT GroupName, IsDeleted, ManyVersion, OriginServerID FROM ROLE_GROUP_ASSIGNMENTS"),
            "Administrators|0|00000002|NULL");
  EXPECT_EQ(Rows("SELECT Privilege, IsDeleted, ManyVersion, OriginServerID FROM ROLE_EXTERNAL_SITE_ASSIGNMENTS"),
            "0|0|00000002|NULL");
  EXPECT_EQ(Rows("SELECT Privilege, IsDeleted, ManyVersion, OriginServerID FROM ROLE_CUSTOM_SITE_ASSIGNMENTS"),
            "1|0|00000002|NULL");

  // Another key is another row.
  Call("role_assign_group", {Int(4), Int(2), Text("cn=admins"), Text("Admins")});
  Call("role_assign_external_site", {Int(5), Int(7), Int(2)});
  Call("role_assign_custom_site", {Int(4), Text("Other"), Int(0)});
  EXPECT_EQ(Rows("SELECT (SELECT count(*) FROM ROLE_GROUP_ASSIGNMENTS), (SELECT count(*) FROM "
                 "ROLE_EXTERNAL_SITE_ASSIGNMENTS), (SELECT count(*) FROM ROLE_CUSTOM_SITE_ASSIGNMENTS)"),
            "2|2|2");
}

TEST_F(RoleWriters, DeletingARoleMarksEverythingOfItDeleted) {
  for (const int deleteInherited : {0, 1}) {
    SCOPED_TRACE(deleteInherited);
    const int role = 4 + deleteInherited;
    InsertRole(role, "Role " + std::to_string(role));
    Call("role_assign_user_explicit", {Int(role), Int(10)});
    Call("role_assign_user_inherited", {Int(role), Int(10), Text("cn=admins")});
    Call("role_assign_group", {Int(role), Int(1), Text("cn=admins"), Text("Admins")});
    Call("role_assign_external_site", {Int(role), Int(7), Int(1)});
    Call("role_assign_custom_site", {Int(role), Text("Patches"), Int(2)});
    // A bystander role, untouched.
    InsertRole(9, "Bystander");
    Call("role_assign_user_explicit", {Int(9), Int(10)});
    MarkReplicated();

    Call("role_delete", {Int(role), Int(deleteInherited)});
    const std::string where = " WHERE RoleID = " + std::to_string(role);
    EXPECT_EQ(Rows("SELECT Explicit, Inherited, InheritedFrom, OriginServerID FROM ROLE_USER_ASSIGNMENTS" + where),
              deleteInherited ? "0|0|NULL|NULL" : "0|1|cn=admins|NULL");
    for (const char* table :
         {"ROLES", "ROLE_GROUP_ASSIGNMENTS", "ROLE_EXTERNAL_SITE_ASSIGNMENTS", "ROLE_CUSTOM_SITE_ASSIGNMENTS"})
      EXPECT_EQ(Rows(std::string("SELECT IsDeleted, OriginServerID FROM ") + table + where), "1|NULL") << table;
    EXPECT_EQ(Rows("SELECT ManyVersion FROM ROLES" + where), "00000002");
    EXPECT_EQ(Rows("SELECT r.IsDeleted, a.Explicit, a.OriginServerID FROM ROLES r JOIN ROLE_USER_ASSIGNMENTS a ON "
                   "a.RoleID = r.RoleID WHERE r.RoleID = 9"),
              "0|1|3");
    Run("DELETE FROM ROLES WHERE RoleID = 9");
    Run("DELETE FROM ROLE_USER_ASSIGNMENTS WHERE RoleID = 9");
  }
}

}  // namespace
