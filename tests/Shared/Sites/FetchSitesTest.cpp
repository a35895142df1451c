#include "Shared/Sites/FetchSites.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/StatementText.h"
#include "Shared/Portable/Binary/BinaryValueEncoding.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Store/SearchDefinitionXML.h"
#include "tests/Shared/Database/Queries/ServerDataTestContext.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

std::string Str(const AutoUString<UTF8>& text) { return text.ToStdString(); }

class RecordingSites : public RowReceiver<ORVSite> {
public:
  void BeginRows() override { ++begun; }
  void Row(const ORVSite& site) override { sites[Str(site.name)] = site; }
  void EndRows() override { ++ended; }

  int begun = 0;
  int ended = 0;
  std::map<std::string, ORVSite> sites;
};

class FetchSitesTest : public SchemaDatabaseTest {
protected:
  void SetUp() override {
    SchemaDatabaseTest::SetUp();
    connection_ = Connect();
    // The rows fill only the columns the listing reads.
    Run("DO $$ DECLARE r record; BEGIN FOR r IN SELECT table_name, column_name FROM information_schema.columns "
        "WHERE table_schema = 'dbo' AND table_name IN ('sitenamemap', 'custom_sites') "
        "AND is_nullable = 'NO' LOOP BEGIN EXECUTE format('ALTER TABLE dbo.%I ALTER COLUMN %I DROP NOT NULL', "
        "r.table_name, r.column_name); EXCEPTION WHEN others THEN NULL; END; END LOOP; END $$");
    Run("INSERT INTO SITENAMEMAP (SiteID, SiteURL, Sitename, UndecoratedSitename, Masthead, SubscriptionMode, "
        "SubscribeSMIME, UnsubscribeSMIME, ModificationTime, IsDeleted) VALUES "
        "(-1, 'http://root.test:52311/cgi-bin/bfgather.exe/actionsite', 'ActionSite', 'ActionSite', 'mh', 1, "
        "'sub', 'unsub', '2024-05-06 07:08:09', 0),"
        " (2, 'http://content.test/patches', 'patches__12', 'patches', 'm2', 2, '', '', now(), 0),"
        " (3, 'http://content.test/old', 'old__3', 'old', 'm3', 1, '', '', now(), 1)");
    Run("INSERT INTO CUSTOM_SITES (SiteID, Sitename, CreationDate, ModificationTime, IsGloballyReadable, "
        "SiteDescription, DomainID, SubscriptionMode, SubscribeSMIME, UnsubscribeSMIME, SubscriptionGroup, IsDeleted) "
        "VALUES (0, 'Tools', '2023-01-02 03:04:05', now(), 1, 'our tools', '', 2, 's', 'u', NULL, 0),"
        " (0, 'Gone', now(), now(), 0, '', 'ABCD', 1, '', '', "
        "convert_to('<SearchFilter SearchType=\"Computer\" JoinByIntersection=\"true\" DomainID=\"WXYZ\">"
        "</SearchFilter>', 'UTF8'), 1)");
  }
  void Run(const std::string& sql) { ODBCStatement(connection_->GetODBCConnection()).ExecuteDirect(UTF8Ref(sql)); }

  std::unique_ptr<DatabaseConnection> connection_;
};

TEST_F(FetchSitesTest, ListsSitesOfEachKindAndDeletedOnesOnlyWhenAsked) {
  RecordingSites subscribed;
  FetchSites(*connection_, subscribed, false);
  EXPECT_EQ(subscribed.begun, 1);
  EXPECT_EQ(subscribed.ended, 1);
  std::vector<std::string> names;
  for (const auto& [name, site] : subscribed.sites) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"ActionSite", "Tools", "patches"}));

  const ORVSite& action = subscribed.sites.at("ActionSite");
  EXPECT_EQ(action.kind, 1u);
  EXPECT_EQ(action.siteID, -1);
  EXPECT_EQ(Str(action.url), "http://root.test:52311/cgi-bin/bfgather.exe/actionsite");
  EXPECT_EQ(Str(action.masthead), "mh");
  EXPECT_EQ(std::string(action.subscribeSMIME.View()), "sub");
  EXPECT_EQ(std::string(action.unsubscribeSMIME.View()), "unsub");
  EXPECT_TRUE(action.subscribed);
  EXPECT_EQ(action.modified.time.hour, 7);
  EXPECT_EQ(subscribed.sites.at("patches").kind, 0u);
  EXPECT_EQ(subscribed.sites.at("patches").subscriptionMode, 2);

  const ORVSite& tools = subscribed.sites.at("Tools");
  EXPECT_EQ(tools.kind, 3u);
  EXPECT_EQ(tools.siteID, 0);
  EXPECT_EQ(Str(tools.displayName), "Tools");
  EXPECT_EQ(Str(tools.url), Str(CustomSiteURL(action.url.Ref(), CustomSiteName(UTF8Ref("Tools")))));
  EXPECT_EQ(Str(tools.description), "our tools");
  EXPECT_TRUE(tools.globallyReadable);
  EXPECT_EQ(tools.created.date.year, 2023u);
  EXPECT_EQ(tools.domainID, 0u);
  EXPECT_TRUE(tools.subscriptionGroup.Empty());
  EXPECT_TRUE(tools.subscriptionSearch.components.empty());
  EXPECT_FALSE(tools.subscriptionSearch.domainID.has_value());

  RecordingSites all;
  FetchSites(*connection_, all, true);
  ASSERT_EQ(all.sites.size(), 5u);
  EXPECT_FALSE(all.sites.at("old").subscribed);
  const ORVSite& gone = all.sites.at("Gone");
  EXPECT_FALSE(gone.subscribed);
  EXPECT_EQ(gone.domainID, 0x41424344u);
  EXPECT_TRUE(gone.subscriptionSearch.joinByIntersection);
  EXPECT_EQ(gone.subscriptionSearch.domainID, 0x5758595Au);
  EXPECT_NE(Str(gone.subscriptionGroup).find("SearchFilter"), std::string::npos);
}

TEST_F(FetchSitesTest, ARowThatCannotBeConvertedEndsTheQuery) {
  for (const std::string& update : {std::string("UPDATE CUSTOM_SITES SET SubscriptionGroup = convert_to('<Search', "
                                                "'UTF8') WHERE Sitename = 'Tools'"),
                                    std::string("UPDATE CUSTOM_SITES SET Sitename = 'bad\"name' WHERE Sitename = "
                                                "'Tools'")}) {
    SCOPED_TRACE(update);
    Run("BEGIN");
    Run(update);
    RecordingSites sites;
    EXPECT_ANY_THROW(FetchSites(*connection_, sites, false));
    EXPECT_EQ(sites.ended, 0);
    Run("ROLLBACK");
  }
}

TEST_F(FetchSitesTest, SiteMapKeysSitesByIDAndCustomSitesByName) {
  SiteMap map;
  FetchSiteMap(*connection_, map, true);
  ASSERT_EQ(map.size(), 5u);
  EXPECT_EQ(Str(map.at(SiteIdentity(DatabaseSiteID{2})).name), "patches");
  EXPECT_EQ(Str(map.at(SiteIdentity(CustomSiteName(UTF8Ref("tools")))).name), "Tools");

  ORVSite later = map.at(SiteIdentity(DatabaseSiteID{2}));
  later.name = AutoUString<UTF8>(UTF8Ref("patches-renamed"));
  MakeSiteMap receiver(map);
  receiver.Row(later);
  EXPECT_EQ(map.size(), 5u);
  EXPECT_EQ(Str(map.at(SiteIdentity(DatabaseSiteID{2})).name), "patches-renamed");
}

TEST_F(FetchSitesTest, SitesResourceStreamsOneRowPerSite) {
  for (const auto& [target, expected] : std::vector<std::pair<std::string, std::vector<std::string>>>{
           {"/sites", {"ActionSite", "Tools", "patches"}},
           {"/sites?includeUnsubscribed=true", {"ActionSite", "Gone", "Tools", "old", "patches"}}}) {
    SCOPED_TRACE(target);
    std::string bytes;
    StringReceiver receiver(bytes);
    // The database returns rows in its own order: rebuild the expected body
    // in that order.
    std::vector<ORVSite> order;
    VectorRowReceiver<ORVSite> collect(order);
    FetchSites(*connection_, collect, expected.size() == 5);
    for (const ORVSite& site : order) {
      WriteBool(receiver, true);
      WriteServerDataRow(receiver, site);
    }
    WriteBool(receiver, false);

    ServerDataTestRequest request(*connection_, target);
    ServeSites(request.context);
    EXPECT_EQ(request.response.GetStatusCode(), 200);
    EXPECT_EQ(request.Body(), bytes);
    std::vector<std::string> names;
    for (const ORVSite& site : order) names.push_back(Str(site.name));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, expected);
  }
}

TEST(FetchSitesCallTest, StatementTextsByKind) {
  EXPECT_EQ(StatementText<FetchSitesCall>(DatabaseKind::SQLServer), "{call fetch_sites(?)}");
  EXPECT_EQ(StatementText<FetchSitesCall>(DatabaseKind::Relda), "{call fetch_sites(?)}");
  EXPECT_EQ(StatementText<FetchSitesCall>(DatabaseKind::PostgreSQL), "SELECT * FROM fetch_sites(?)");
}

TEST(ORVSiteTest, RowLayoutAndSiteIndexRow) {
  ORVSite site;
  site.kind = 3;
  site.siteID = 0;
  site.oldSiteID = 0;
  site.name = AutoUString<UTF8>(UTF8Ref("N"));
  site.subscribeSMIME = AutoUString<Local8Bit>(UStringRef<Local8Bit>(std::string_view("ab")));
  site.domainID = 0x41424344;
  std::string bytes;
  StringReceiver receiver(bytes);
  WriteServerDataRow(receiver, site);
  // Kind in one byte, then the two IDs and the name.
  EXPECT_EQ(bytes.substr(0, 14), std::string("\x03\0\0\0\0\0\0\0\0\x01\0\0\0N", 14));
  // ... the subscribe S/MIME bytes, the empty unsubscribe ones, the domain.
  EXPECT_EQ(bytes.substr(bytes.size() - 14), std::string("\x02\0\0\0ab\0\0\0\0DCBA", 14));

  site.kind = 1;
  site.siteID = -1;
  site.oldSiteID = 7;
  site.url = AutoUString<UTF8>(UTF8Ref("http://h/actionsite"));
  const SiteIndexRow row = ToSiteIndexRow(site);
  EXPECT_EQ(row.siteType, 1u);
  EXPECT_EQ(row.siteID, 0xFFFFFFFFu);
  EXPECT_EQ(row.oldSiteID, 7u);
  EXPECT_EQ(Str(row.url), "http://h/actionsite");
}

}  // namespace
