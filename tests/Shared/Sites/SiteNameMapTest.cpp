#include "Shared/Sites/SiteNameMap.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Masthead/Masthead.h"
#include "Shared/Portable/Net/URLPathFunctions.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr char GatherURL[] = "http://server.test:52311/cgi-bin/gather.exe/actionsite";

class SiteNameMapTest : public SchemaDatabaseTest {
protected:
  void SetUp() override {
    SchemaDatabaseTest::SetUp();
    connection_ = Connect();
    // The rows below fill only the columns the lookups read.
    Run("DO $$ DECLARE r record; BEGIN FOR r IN SELECT table_name, column_name FROM information_schema.columns "
        "WHERE table_schema = 'dbo' AND table_name IN ('sitenamemap', 'custom_sites', 'userinfo', 'sites') "
        "AND is_nullable = 'NO' LOOP BEGIN EXECUTE format('ALTER TABLE dbo.%I ALTER COLUMN %I DROP NOT NULL', "
        "r.table_name, r.column_name); EXCEPTION WHEN others THEN NULL; END; END LOOP; END $$");
    masthead_.Headers().gatherURL.Assign(ConstData(std::string_view(GatherURL)));
  }
  void Run(const std::string& sql) { ODBCStatement(connection_->GetODBCConnection()).ExecuteDirect(sql); }
  void AddSiteNameMapRow(int siteID, const std::string& url, const std::string& name) {
    Run("INSERT INTO SITENAMEMAP (SiteID, SiteURL, Sitename, UndecoratedSitename) VALUES (" + std::to_string(siteID) +
        ", '" + url + "', '" + name + "', '" + name + "')");
  }
  void AddCustomSite(long long siteID, const std::string& name) {
    Run("INSERT INTO CUSTOM_SITES (SiteID, Sitename) VALUES (" + std::to_string(siteID) + ", '" + name + "')");
  }
  void AddOperator(int userID, const std::string& mastheadName) {
    Run("INSERT INTO USERINFO (Username, UserID, MastheadUsername) VALUES ('" + mastheadName + "', " +
        std::to_string(userID) + ", '" + mastheadName + "')");
  }
  void AddMastheadOperator(std::int32_t sequence, const std::string& name) {
    MastheadOperator entry;
    entry.sequence = sequence;
    entry.databaseName = name;
    entry.enabled = true;
    masthead_.AddOperator(entry);
  }

  std::unique_ptr<DatabaseConnection> connection_;
  Masthead masthead_;
};

TEST_F(SiteNameMapTest, TheMapAndTheActionSiteID) {
  EXPECT_EQ(GetActionSiteID(*connection_), 0);
  AddSiteNameMapRow(-7, "http://server.test/actionsite", "ActionSite");
  AddSiteNameMapRow(12, "http://content.test/Patches", "Patches");
  EXPECT_EQ(GetActionSiteID(*connection_), -7);

  SiteNameMap map;
  map["stale"] = SiteNameMapEntry{};
  LoadSiteNameMap(*connection_, map);
  ASSERT_EQ(map.size(), 2u);
  const SiteNameMapEntry& patches = map.at("http://content.test/Patches");
  EXPECT_EQ(patches.sitename.ToStdString(), "Patches");
  EXPECT_EQ(patches.undecoratedSitename.ToStdString(), "Patches");
  EXPECT_EQ(patches.siteID, 12);

  EXPECT_EQ(GetSiteIDByUndecoratedName(*connection_, UTF8Ref("Patches")), 12);
  EXPECT_THROW(GetSiteIDByUndecoratedName(*connection_, UTF8Ref("Other")), NothingReturnedFromQuery);
}

TEST_F(SiteNameMapTest, SiteNamesByTheirSixtyFourBitID) {
  Run("INSERT INTO SITES (ID, Type, Name, URL) VALUES (4294967301, 3, 'opsite', 'u1'), (5, 1, 'five', 'u2')");
  EXPECT_EQ(GetSiteNameByID(*connection_, OperatorSiteID(5)).ToStdString(), "opsite");
  EXPECT_EQ(GetSiteNameByID(*connection_, 5).ToStdString(), "five");
  EXPECT_EQ(GetSiteNameByID(*connection_, 6).ToStdString(), "");
}

TEST_F(SiteNameMapTest, URLsResolveThroughTheMapThenCustomSitesThenOperators) {
  AddSiteNameMapRow(-7, "http://server.test:52311/cgi-bin/gather.exe/actionsite", "ActionSite");
  AddCustomSite(9000000001, "Test Site");
  AddOperator(5, "alice");
  AddOperator(6, "mallory");  // not in the masthead's list
  AddMastheadOperator(3, "Alice");

  const std::string base = "http://server.test:52311/cgi-bin/gather.exe/";
  EXPECT_EQ(FindSiteNameMapIDByURL(*connection_, UTF8Ref(base + "actionsite")), 4294967289u);
  EXPECT_EQ(FindCustomSiteIDByURL(*connection_, masthead_, UTF8Ref(base + "CustomSite_Test_Site")), 9000000001u);
  EXPECT_EQ(FindCustomSiteIDByURL(*connection_, masthead_, UTF8Ref(base + "CustomSite_Other")), std::nullopt);
  EXPECT_EQ(FindOperatorSiteIDByURL(*connection_, masthead_, UTF8Ref(base + "opsite3")), OperatorSiteID(5));
  EXPECT_EQ(FindOperatorSiteIDByURL(*connection_, masthead_, UTF8Ref(base + "opsite5")), std::nullopt);
  EXPECT_EQ(FindOperatorSiteIDByURL(*connection_, masthead_, UTF8Ref(base + "opsite6")), std::nullopt);
  EXPECT_EQ(FindOperatorSiteIDByURL(*connection_, masthead_, UTF8Ref(base + "mailboxsite5")), std::nullopt);

  // The map wins over a custom site with the same URL.
  AddSiteNameMapRow(44, base + "CustomSite_Test_Site", "Shadow");
  EXPECT_EQ(FindSiteNameMapIDByURL(*connection_, UTF8Ref(base + "CustomSite_Test_Site")), 44u);
}

TEST_F(SiteNameMapTest, AnInvalidCustomSiteNameEndsTheSearch) {
  AddCustomSite(1, "bad\"name");
  EXPECT_THROW(FindCustomSiteIDByURL(*connection_, masthead_, UTF8Ref("http://x/CustomSite_y")), RequirementFailure);
}

TEST_F(SiteNameMapTest, FileOnlyAuthorizationsAndSubscribedURLs) {
  Run("INSERT INTO FILEONLY_CUSTOM_SITE_AUTHORIZATIONS (UserID, Sitename) VALUES (1, 'Files')");
  Run("INSERT INTO SITES (ID, Type, Name, URL, IsDeleted) VALUES (1, 1, 'a', 'http://content.test/Patches', 0), "
      "(2, 1, 'b', 'http://content.test/Gone', 1)");
  struct Case {
    const char* url;
    bool authorized;
  };
  const Case cases[] = {
      {"http://server.test/cgi-bin/gather.exe/CustomSite_Files", true},
      {"http://server.test/cgi-bin/gather.exe/CustomSite_Other", false},
      {"http://server.test/cgi-bin/gather.exe/Files", false},
      {"http://server.test/x/CustomSite_", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(HasFileOnlyCustomSiteAuthorization(*connection_, UTF8Ref(std::string(c.url))), c.authorized);
  }
  EXPECT_THROW(HasFileOnlyCustomSiteAuthorization(*connection_, UTF8Ref("http://server.test")), URLHasNoLastComponent);

  EXPECT_TRUE(IsSubscribedSiteURL(*connection_, UTF8Ref("http://content.test/Patches")));
  EXPECT_FALSE(IsSubscribedSiteURL(*connection_, UTF8Ref("http://content.test/patches")));
  EXPECT_FALSE(IsSubscribedSiteURL(*connection_, UTF8Ref("http://content.test/Gone")));
}

}  // namespace
