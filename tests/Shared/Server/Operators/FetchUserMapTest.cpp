#include "Shared/Server/Operators/FetchUserMap.h"

#include "Shared/Server/SignedData/SignedDataVerifier.h"
#include "tests/Shared/Server/SignedRowDatabaseTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One USERINFO row; the values are SQL literals where they are texts.
struct OperatorRow {
  int id = 0;
  std::string name;
  int isMaster = 0;
  int consoleLogin = 0;
  int canLock = 0;
  int postActionBehavior = 0;
  int unmanagedAssetPrivilege = 0;
  std::string approverRoleID = "NULL";
  std::string ldapID = "NULL";
  std::string ldapDN = "NULL";
  int loginPermission = 2;
  int isDeleted = 0;
};

class FetchUserMapTest : public SignedRowDatabaseTest {
protected:
  void Add(const OperatorRow& row, const std::string& signedData = "NULL") {
    const auto n = [](int value) { return std::to_string(value); };
    Run("INSERT INTO USERINFO (UserID, MastheadUsername, Username, IsMaster, CustomContent, UserCreationTime, "
        "LastLoginTime, ShowOtherUsersActions, StopOtherUsersActions, UnmanagedAssetPrivilege, ApproverRoleID, "
        "LdapID, LdapDN, GUID, CanCreateActions, PostActionBehavior, ActionScriptCommands, CanLock, "
        "CanSendMultipleRefresh, CanSubmitQueries, ConsoleLogin, APILogin, WebUILogin, IsDeleted, LoginPermission, "
        "PasswordLastChanged, SignedData) VALUES (" +
        n(row.id) + ", '" + row.name + "', 'login " + row.name + "', " + n(row.isMaster) +
        ", 1, '2024-05-06 07:08:09.250', '2024-06-01 00:00:00', 0, 0, " + n(row.unmanagedAssetPrivilege) + ", " +
        row.approverRoleID + ", " + row.ldapID + ", " + row.ldapDN + ", NULL, 0, " + n(row.postActionBehavior) +
        ", 0, " + n(row.canLock) + ", 0, 0, " + n(row.consoleLogin) + ", 0, 0, " + n(row.isDeleted) + ", " +
        n(row.loginPermission) + ", now(), " + signedData + ")");
  }

  // The signed digests of a row added by Add.
  static SignedFieldMap Digests(const OperatorRow& row) {
    const DateTime created(Date(6, 5, 2024), TimeOfDay(7, 8, 9), TimeZone());
    SignedFieldMap fields{
        {0, IntDigest(row.id)},
        {1, TextDigest(row.name)},
        {2, TextDigest("login " + row.name)},
        {3, FlagDigest(row.isMaster != 0)},
        {4, FlagDigest(true)},
        {5, FlagDigest(false)},
        {6, FlagDigest(false)},
        {7, FlagDigest(false)},
        {8, FlagDigest(row.canLock != 0)},
        {9, FlagDigest(false)},
        {10, FlagDigest(false)},
        {11, FlagDigest(row.consoleLogin != 0)},
        {12, FlagDigest(false)},
        {13, FlagDigest(false)},
        {14, Digest([&](DataWriter& writer) { WriteUint8(writer, static_cast<std::uint8_t>(row.postActionBehavior)); })},
        {15, Digest([](DataWriter& writer) { WriteUint8(writer, std::uint8_t{0}); })},
        {16, Digest([&](DataWriter& writer) {
           WriteUint8(writer, static_cast<std::uint8_t>(row.unmanagedAssetPrivilege));
         })},
        {17, Digest([&](DataWriter& writer) { WriteDateTime(writer, created); })},
        {19, OptionalIntDigest(std::nullopt)},
        {20, OptionalIntDigest(std::nullopt)},
        {21, Digest([](DataWriter& writer) { WriteBool(writer, true); })},
        {22, Digest([](DataWriter& writer) { WriteBool(writer, true); })},
        {23, Digest([&](DataWriter& writer) { WriteUint8(writer, static_cast<std::uint8_t>(row.loginPermission)); })},
        {28, FlagDigest(row.isDeleted != 0)},
    };
    return fields;
  }

  OperatorsByName Fetch(bool verify) {
    OperatorsByName operators;
    FetchUserMap(*loader_, verify, *connection_, operators);
    return operators;
  }
};

}  // namespace

TEST_F(FetchUserMapTest, LiveOperatorsByNameWithTheirColumns) {
  Add({.id = 1, .name = "Alice", .isMaster = 1, .consoleLogin = 0, .canLock = 1, .postActionBehavior = 2,
       .unmanagedAssetPrivilege = 1, .approverRoleID = "17", .loginPermission = 1});
  Add({.id = 2, .name = "bob", .ldapID = "5", .ldapDN = "'cn=bob,dc=test'"});
  Add({.id = 3, .name = "gone", .isDeleted = 1});
  Add({.id = 4, .name = "CAROL"});
  Add({.id = 5, .name = "carol"});

  const OperatorsByName operators = Fetch(false);
  // Names that differ only in letter case take one entry.
  EXPECT_EQ(operators.Operators().size(), 3u);
  EXPECT_EQ(operators.Find("gone"), nullptr);
  const std::uint32_t carol = operators.Get("Carol").userID;
  EXPECT_TRUE(carol == 4u || carol == 5u);

  const UserInfo& alice = operators.Get("ALICE");
  EXPECT_EQ(alice.userID, 1u);
  EXPECT_EQ(alice.mastheadUsername.Ref().View(), "Alice");
  EXPECT_EQ(alice.username.Ref().View(), "login Alice");
  // A master's other privileges are the columns', not forced.
  EXPECT_TRUE(alice.permissions.isMaster);
  EXPECT_FALSE(alice.permissions.consoleLogin);
  EXPECT_TRUE(alice.permissions.customContent);
  EXPECT_TRUE(alice.permissions.canLock);
  EXPECT_EQ(alice.permissions.postActionBehaviorPrivilege, 2);
  EXPECT_EQ(alice.permissions.unmanagedAssetPrivilege, 1);
  EXPECT_EQ(alice.permissions.loginPermission, 2);
  EXPECT_EQ(alice.loginPermission, 1);
  EXPECT_EQ(alice.approverRoleID, std::optional<std::int32_t>(17));
  EXPECT_FALSE(alice.ldapID);
  EXPECT_FALSE(alice.ldapDN);
  EXPECT_FALSE(alice.guid);
  // Whole seconds.
  EXPECT_EQ(alice.creationTime.MicrosecondsSinceEpoch(),
            DateTime(Date(6, 5, 2024), TimeOfDay(7, 8, 9), TimeZone()).MicrosecondsSinceEpoch());

  const UserInfo& bob = operators.Get("bob");
  EXPECT_FALSE(bob.approverRoleID);
  EXPECT_EQ(bob.ldapID, std::optional<std::int32_t>(5));
  ASSERT_TRUE(bob.ldapDN);
  EXPECT_EQ(bob.ldapDN->Ref().View(), "cn=bob,dc=test");
}

TEST_F(FetchUserMapTest, SignedRowsAreCheckedFieldByField) {
  const OperatorRow alice{.id = 12, .name = "alice", .isMaster = 1, .canLock = 1, .postActionBehavior = 1};
  Add(alice, SignedLiteral(Digests(alice)));
  EXPECT_EQ(Fetch(true).Get("alice").userID, 12u);

  // The last login time is not signed.
  Run("UPDATE USERINFO SET LastLoginTime = now() WHERE UserID = 12");
  EXPECT_EQ(Fetch(true).Operators().size(), 1u);

  // A changed user name and a changed privilege: the first field by number
  // is named.
  Run("UPDATE USERINFO SET Username = 'mallory', CanLock = 0 WHERE UserID = 12");
  try {
    Fetch(true);
    ADD_FAILURE() << "a changed row was accepted";
  } catch (const SignedDataVerificationFailure& failure) {
    EXPECT_STREQ(failure.what(),
                 "SignedDataVerificationFailure in data type 'USERINFO' object '12' attribute 'username'");
  }
  // Without the signing setting nothing is judged.
  EXPECT_EQ(Fetch(false).Get("alice").username.Ref().View(), "mallory");
}
