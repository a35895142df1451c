// Stored action objects and a seeded schema database for the tests of action
// storage, stopping, deleting and reading: operators, a role, the action
// site's name map row and the database identity that version vectors need.
#pragma once

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/Interface/TargetingFields.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Sites/IssuingFields.h"
#include "Shared/Store/DatabaseObject.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <cstdint>
#include <set>
#include <string>

namespace ActionStorageTest {

inline UTF8Ref U(const std::string& text) { return UTF8Ref(std::string_view(text)); }

// 2023-11-14 22:13:20 UTC.
inline constexpr std::int64_t IssueTime = 1700000000000000;

// Operators 1 master (a master operator), 2 alice and 3 bob; bob holds
// role 10.
inline constexpr const char* Seed = R"SQL(
INSERT INTO DBINFO (Version, ServerID, DatabaseEpoch) VALUES ('1', 0, now());
INSERT INTO USERINFO (Username, MastheadUsername, UserCreationTime, LastLoginTime, UserID, UnmanagedAssetPrivilege, IsMaster,
  CustomContent, PasswordLastChanged, CanCreateActions, PostActionBehavior, ActionScriptCommands, CanLock, CanSendMultipleRefresh,
  CanSubmitQueries, ConsoleLogin, APILogin, WebUILogin, IsDeleted) VALUES
  ('master', 'master', now(), now(), 1, 0, 1, 0, now(), 1, 0, 0, 0, 0, 0, 1, 1, 1, 0),
  ('alice', 'alice', now(), now(), 2, 0, 0, 0, now(), 1, 0, 0, 0, 0, 0, 1, 1, 1, 0),
  ('bob', 'bob', now(), now(), 3, 0, 0, 0, now(), 1, 0, 0, 0, 0, 0, 1, 1, 1, 0);
INSERT INTO ROLE_USER_ASSIGNMENTS (RoleID, UserID, Explicit, Inherited, ManyVersion) VALUES (10, 3, 1, 0, decode('00', 'hex'));
INSERT INTO SITENAMEMAP (SiteID, SiteURL, Sitename, UndecoratedSitename, DisplayName, Masthead, SubscriptionMode, SubscribeSMIME,
  UnsubscribeSMIME, ModificationTime, OldSiteID, IsDeleted, EULAAccepted, HasEULA, IsUpgraded, ManyVersion) VALUES
  (-5, 'http://root/actionsite', 'ActionSite', 'ActionSite', NULL, 'mast-a', 1, 'sub-a', 'unsub-a', '2026-02-01 00:00:00', NULL, 0, 0, 0, 0, decode('00', 'hex'));
)SQL";

inline void RunSQL(DatabaseConnection& connection, const std::string& sql) {
  ODBCStatement statement(connection.GetODBCConnection());
  statement.ExecuteDirectAllResults(U(sql));
}

// Each row's first column, followed by ";".
inline std::string Rows(DatabaseConnection& connection, const std::string& sql) {
  ODBCStatement statement(connection.GetODBCConnection());
  statement.ExecuteDirect(U(sql));
  std::string rows;
  while (statement.Fetch()) rows += statement.GetStringColumn(1).ToStdString() + ";";
  return rows;
}

// An action object of content type 7 issued by alice at IssueTime into the
// master action site, with relevance "true" and a shell script; targeted at
// the computers 3, 1 and 2 unless the test retargets it.
inline DatabaseObject MakeActionObject(std::uint32_t id, const std::string& name) {
  DatabaseObject object;
  object.ContentType = DatabaseObject::ActionType;
  object.ID = id;
  object.Sitename.Assign(UTF8Ref("ActionSite"));
  object.Username.Assign(UTF8Ref("alice"));
  object.CreationTime = IssueTime;
  object.SetField(UTF8Ref("Name"), U(name));
  IssuingFields issuer;
  issuer.SetIssuer(UTF8Ref("alice"));
  issuer.SetTimeIssued(DateTime(IssueTime, TimeZone(0)));
  issuer.Write(object);
  TargetingFields targeting;
  targeting.SetTargetIDs({3, 1, 2});
  targeting.WriteFields(object);
  object.AppendField(UTF8Ref("Relevance"), UTF8Ref("true"), 1);
  object.AppendField(UTF8Ref("____EmbeddedActionType"), UTF8Ref("application/x-sh"), 1);
  object.AppendField(UTF8Ref("EmbeddedAction"), UTF8Ref("echo hello"), 1);
  return object;
}

// A schema database seeded with the operators and the action site.
class Fixture : public SchemaDatabaseTest {
protected:
  void SetUp() override {
    SchemaDatabaseTest::SetUp();
    connection_ = Connect();
    RunSQL(*connection_, Seed);
  }
  void TearDown() override {
    connection_.reset();
    SchemaDatabaseTest::TearDown();
  }
  DatabaseConnection& Connection() const { return *connection_; }
  std::string Query(const std::string& sql) const { return Rows(*connection_, sql); }

  std::unique_ptr<DatabaseConnection> connection_;
};

}  // namespace ActionStorageTest
