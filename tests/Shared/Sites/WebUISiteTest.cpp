#include "Shared/Sites/WebUISite.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCStatement.h"
#include "tests/Shared/Portable/Masthead/MastheadTestSupport.h"
#include "tests/Support/RecordingConnection.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A schema database and settings under which the test site's mastheads
// verify.
class WebUISiteTest : public MastheadTest::Fixture {
protected:
  void SetUp() override {
    MastheadTest::Fixture::SetUp();
    server_ = &PostgresTestServer::Shared();
    database_ = CreateDatabaseFromSchemaTemplate(*server_);
    connection_ = server_->Connect(database_);
  }
  void TearDown() override {
    connection_.reset();
    server_->DropDatabase(database_);
    MastheadTest::Fixture::TearDown();
  }
  static std::string SiteMasthead(const std::string& uniqueID) {
    return MastheadTest::SignBySite(MastheadTest::MastheadEntity(
        MastheadTest::SiteHeaders + "X-Remedo-Site-Unique-Site-ID: " + uniqueID + "\n",
        {"Content-Type: text/plain\n\nName"}));
  }
  std::string ManyVersion(std::int32_t id) {
    ODBCStatement statement(connection_->GetODBCConnection());
    statement.ExecuteDirect("select encode(ManyVersion, 'hex') from WEBUI_SITES where ID = " + std::to_string(id));
    return statement.Fetch() ? statement.GetStringColumn(1).ToStdString() : "(none)";
  }

  PostgresTestServer* server_ = nullptr;
  std::string database_;
  std::unique_ptr<DatabaseConnection> connection_;
};

TEST_F(WebUISiteTest, SubscribeListGetAndDelete) {
  const std::string first = SiteMasthead("77");
  const std::string high = SiteMasthead("4294967295");
  SubscribeWebUISite(*connection_, UTF8Ref(first));
  const std::string once = ManyVersion(77);
  SubscribeWebUISite(*connection_, UTF8Ref(first));
  EXPECT_NE(ManyVersion(77), once);
  SubscribeWebUISite(*connection_, UTF8Ref(high));

  std::vector<WebUISite> sites = ListWebUISites(*connection_);
  ASSERT_EQ(sites.size(), 2u);
  if (sites[0].id != 77) std::swap(sites[0], sites[1]);
  EXPECT_EQ(sites[0].id, 77);
  EXPECT_EQ(sites[1].id, -1);
  EXPECT_EQ(sites[0].url.ToStdString(), "http://site.test:52311/cgi-bin/site.pl");
  EXPECT_EQ(sites[0].URL().GetHost().ToStdString(), "site.test");
  EXPECT_EQ(sites[0].name.ToStdString(), "TestSite");
  EXPECT_EQ(sites[0].masthead.ToStdString(), first);
  EXPECT_EQ(sites[0].version, 0);

  const std::optional<WebUISite> one = GetWebUISite(*connection_, 77);
  ASSERT_TRUE(one.has_value());
  EXPECT_EQ(one->id, 77);
  EXPECT_EQ(one->name.ToStdString(), "TestSite");
  EXPECT_EQ(one->masthead.ToStdString(), first);
  EXPECT_FALSE(GetWebUISite(*connection_, 78).has_value());

  DeleteWebUISite(*connection_, -1);
  DeleteWebUISite(*connection_, 5);  // no row: nothing happens
  EXPECT_EQ(ListWebUISites(*connection_).size(), 1u);
  DeleteAllWebUISites(*connection_);
  EXPECT_TRUE(ListWebUISites(*connection_).empty());
  EXPECT_FALSE(GetWebUISite(*connection_, 77).has_value());

  SubscribeWebUISite(*connection_, UTF8Ref(high));
  sites = ListWebUISites(*connection_);
  ASSERT_EQ(sites.size(), 1u);
  EXPECT_EQ(sites[0].id, -1);
}

TEST_F(WebUISiteTest, AnUnverifiedMastheadWritesNothing) {
  const std::string unsigned_ =
      MastheadTest::MastheadEntity(MastheadTest::SiteHeaders, {"Content-Type: text/plain\n\nName"});
  EXPECT_ANY_THROW(SubscribeWebUISite(*connection_, UTF8Ref(unsigned_)));
  EXPECT_TRUE(ListWebUISites(*connection_).empty());
}

TEST_F(WebUISiteTest, SQLServerAndReldaRunTheCallEscape) {
  for (DatabaseKind kind : {DatabaseKind::SQLServer, DatabaseKind::Relda}) {
    RecordingConnection connection(kind);
    RecordingConnection::TakeStatements();
    SubscribeWebUISite(connection.Connection(), UTF8Ref(SiteMasthead("77")));
    EXPECT_EQ(RecordingConnection::TakeStatements(),
              (std::vector<std::string>{"{call webui_site_subscribe( ?, ?, ?, ? )}"}));
  }
}

}  // namespace
