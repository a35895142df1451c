#include "Shared/Sites/SiteSubscription.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Sites/SiteIdentity.h"

#include <boost/variant/get.hpp>
#include "tests/Shared/Portable/Masthead/MastheadTestSupport.h"
#include "tests/Support/RecordingConnection.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr char PatchesURL[] = "http://content.test/cgi-bin/gather.exe/Patches";

// A schema database and settings under which the test site's masthead
// verifies.
class SiteSubscriptionTest : public MastheadTest::Fixture {
protected:
  void SetUp() override {
    MastheadTest::Fixture::SetUp();
    server_ = &PostgresTestServer::Shared();
    database_ = CreateDatabaseFromSchemaTemplate(*server_);
    connection_ = server_->Connect(database_);
    masthead_ = MastheadTest::SignBySite(
        MastheadTest::MastheadEntity(MastheadTest::SiteHeaders, {"Content-Type: text/plain\n\nName"}));
  }
  void TearDown() override {
    connection_.reset();
    server_->DropDatabase(database_);
    MastheadTest::Fixture::TearDown();
  }
  std::string Query(const std::string& sql) {
    ODBCStatement statement(connection_->GetODBCConnection());
    statement.ExecuteDirect(sql);
    std::string rows;
    while (statement.Fetch()) {
      for (SQLUSMALLINT column = 1; column <= Columns(statement); ++column) {
        if (column > 1) rows += ",";
        rows += statement.GetStringColumn(column).ToStdString();
      }
      rows += ";";
    }
    return rows;
  }
  static SQLUSMALLINT Columns(ODBCStatement& statement) {
    SQLSMALLINT count = 0;
    SQLNumResultCols(statement.GetHandle(), &count);
    return static_cast<SQLUSMALLINT>(count);
  }
  void Subscribe(std::int32_t siteID, const std::string& name, const std::string& url,
                 ExpectedModificationTime expected = 0) {
    SubscribeSite(*connection_, siteID, UTF8Ref(name), UTF8Ref(url), UTF8Ref(masthead_), 2, UTF8Ref("subscribe"),
                  UTF8Ref("unsubscribe"), ConstData(std::string_view("\x01\x02")), expected);
  }
  std::int64_t StoredModificationMicroseconds(const std::string& url) {
    return std::stoll(Query("select (extract(epoch from ModificationTime) * 1000000)::bigint from SITENAMEMAP "
                            "where SiteURL = '" + url + "'")) ;
  }

  PostgresTestServer* server_ = nullptr;
  std::string database_;
  std::unique_ptr<DatabaseConnection> connection_;
  std::string masthead_;
};

TEST_F(SiteSubscriptionTest, SubscribingInsertsBothRows) {
  Subscribe(-5, "ActionSite", "http://server.test:52311/cgi-bin/gather.exe/actionsite");
  Subscribe(12, "Patches", PatchesURL);
  EXPECT_EQ(Query("select SiteID, Sitename, UndecoratedSitename, SubscriptionMode, SubscribeSMIME, UnsubscribeSMIME, "
                  "IsDeleted from SITENAMEMAP order by SiteID"),
            "-5,ActionSite,ActionSite,2,subscribe,unsubscribe,0;12,Patches__0,Patches,2,subscribe,unsubscribe,0;");
  EXPECT_EQ(Query("select ID, Type, Name, IsDeleted, IsGloballyReadable, Tag, Version, OpsiteUserID is null from "
                  "SITES order by ID"),
            "12,0,Patches,0,0,Patches,0,1;4294967291,1,ActionSite,0,1,actionsite,0,1;");
}

TEST_F(SiteSubscriptionTest, AURLWithoutAPathGetsNoTag) {
  Subscribe(13, "Bare", "http://bare.test");
  EXPECT_EQ(Query("select Tag is null from SITES"), "1;");
}

TEST_F(SiteSubscriptionTest, UnsubscribingMarksAndSubscribingRevives) {
  Subscribe(12, "Patches", PatchesURL);
  const std::int64_t stored = StoredModificationMicroseconds(PatchesURL);
  // One second off: another program changed the row; nothing changes.
  EXPECT_THROW(UnsubscribeSite(*connection_, UTF8Ref(PatchesURL), UTF8Ref("bye"), UTF8Ref(masthead_), stored + 1000000),
               NothingReturnedFromQuery);
  EXPECT_EQ(Query("select IsDeleted from SITENAMEMAP"), "0;");
  EXPECT_EQ(Query("select IsDeleted from SITES"), "0;");

  UnsubscribeSite(*connection_, UTF8Ref(PatchesURL), UTF8Ref("bye"), UTF8Ref(masthead_), stored);
  EXPECT_EQ(Query("select IsDeleted, SubscribeSMIME, UnsubscribeSMIME from SITENAMEMAP"), "1,,bye;");
  EXPECT_EQ(Query("select IsDeleted from SITES"), "1;");
  EXPECT_THROW(UnsubscribeSite(*connection_, UTF8Ref("http://other.test/x"), UTF8Ref("bye"), UTF8Ref(masthead_), 0),
               NothingReturnedFromQuery);

  Subscribe(12, "Patches", PatchesURL);
  EXPECT_EQ(Query("select SiteID, IsDeleted, SubscribeSMIME from SITENAMEMAP"), "12,0,subscribe;");
  EXPECT_EQ(Query("select ID, IsDeleted from SITES"), "12,0;");
}

TEST_F(SiteSubscriptionTest, AStaleSubscriptionRollsBack) {
  Subscribe(12, "Patches", PatchesURL);
  const std::int64_t stored = StoredModificationMicroseconds(PatchesURL);
  Query("update SITES set Name = 'changed'");
  EXPECT_THROW(Subscribe(12, "Patches", PatchesURL, stored - 1000000), NothingReturnedFromQuery);
  EXPECT_EQ(Query("select Name from SITES"), "changed;");
  EXPECT_NO_THROW(Subscribe(12, "Patches", PatchesURL, stored));
  EXPECT_EQ(Query("select Name from SITES"), "Patches;");
}

TEST_F(SiteSubscriptionTest, AnUnverifiedMastheadWritesNothing) {
  const std::string unsigned_ = MastheadTest::MastheadEntity(MastheadTest::SiteHeaders, {"Content-Type: text/plain\n\nName"});
  EXPECT_ANY_THROW(SubscribeSite(*connection_, 12, UTF8Ref("Patches"), UTF8Ref(PatchesURL), UTF8Ref(unsigned_), 0,
                                 UTF8Ref(""), UTF8Ref(""), ConstData(), 0));
  EXPECT_EQ(Query("select count(*) from SITENAMEMAP"), "0;");
}

TEST_F(SiteSubscriptionTest, SignedActionsOfGatheredAndCustomSites) {
  Subscribe(12, "Patches", PatchesURL);
  Query("INSERT INTO CUSTOM_SITES (SiteID, Sitename, CreatorUserID, CreationDate, ModificationTime, "
        "IsGloballyReadable, SiteDescription, SubscriptionMode, ManyVersion) VALUES (1, 'Test Site', 1, now(), now(), "
        "0, '', 0, decode('00000000', 'hex'))");
  SetSiteSubscribeMessage(*connection_, SiteIdentity(DatabaseSiteID{12}), UTF8Ref("signed-in"));
  SetSiteUnsubscribeMessage(*connection_, SiteIdentity(DatabaseSiteID{12}), UTF8Ref("signed-out"));
  const SiteIdentity custom{CustomSiteName(UTF8Ref("Test Site"))};
  SetSiteSubscribeMessage(*connection_, custom, UTF8Ref("custom-in"));
  SetSiteUnsubscribeMessage(*connection_, custom, UTF8Ref("custom-out"));
  SetSiteSubscribeMessage(*connection_, SiteIdentity(DatabaseSiteID{99}), UTF8Ref("nobody"));
  EXPECT_EQ(Query("select SubscribeSMIME, UnsubscribeSMIME from SITENAMEMAP"), "signed-in,signed-out;");
  EXPECT_EQ(Query("select SubscribeSMIME, UnsubscribeSMIME from CUSTOM_SITES"), "custom-in,custom-out;");
  EXPECT_THROW(SetSiteSubscribeMessage(*connection_, SiteIdentity(UserID{AutoUString<UTF8>(UTF8Ref("alice"))}),
                                       UTF8Ref("x")),
               boost::bad_get);
}

TEST_F(SiteSubscriptionTest, SQLServerAndReldaTextsAreTheirOwn) {
  for (DatabaseKind kind : {DatabaseKind::SQLServer, DatabaseKind::Relda}) {
    SCOPED_TRACE(static_cast<int>(kind));
    RecordingConnection connection(kind);
    RecordingConnection::TakeStatements();
    // The recording driver changes no row, which reads as a stale row.
    EXPECT_THROW(UnsubscribeSite(connection.Connection(), UTF8Ref(PatchesURL), UTF8Ref("bye"), UTF8Ref(masthead_), 0),
                 NothingReturnedFromQuery);
    EXPECT_THROW(SubscribeSite(connection.Connection(), 12, UTF8Ref("Patches"), UTF8Ref(PatchesURL),
                               UTF8Ref(masthead_), 0, UTF8Ref(""), UTF8Ref(""), ConstData(), 0),
                 NothingReturnedFromQuery);
    const std::string unsubscribe(kind == DatabaseKind::SQLServer ? SiteUnsubscribeStatement::SQLServer
                                                                  : SiteUnsubscribeStatement::Relda);
    const std::string subscribe(kind == DatabaseKind::SQLServer ? SiteSubscribeStatement::SQLServer
                                                                : SiteSubscribeStatement::Relda);
    EXPECT_EQ(RecordingConnection::TakeStatements(), (std::vector<std::string>{unsubscribe, subscribe}));
  }
}

}  // namespace
