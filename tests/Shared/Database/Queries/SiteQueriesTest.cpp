#include "Shared/Database/Queries/SiteQueries.h"

#include "Shared/Database/ODBCException.h"
#include "tests/Shared/Database/Schema/RoutineTest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class SiteQueriesTest : public RoutineTest {
protected:
  void SetUp() override {
    RoutineTest::SetUp();
    Run("INSERT INTO SITENAMEMAP (SiteID, SiteURL, Sitename, UndecoratedSitename, Masthead, SubscriptionMode, "
        "SubscribeSMIME, UnsubscribeSMIME, ModificationTime, IsDeleted, EULAAccepted, HasEULA, IsUpgraded, ManyVersion) "
        "VALUES (1, 'http://root/actionsite', 'ActionSite', 'ActionSite', 'm', 1, '', '', now(), 0, 0, 0, 0, decode('00', 'hex')),"
        " (2, 'http://content/patches', 'patches__12', 'patches', 'm', 1, '', '', now(), 0, 0, 0, 0, decode('00', 'hex')),"
        " (3, 'http://content/old', 'old__3', 'old', 'm', 1, '', '', now(), 1, 0, 0, 0, decode('00', 'hex')),"
        " (4, 'http://content/up', 'up__4', 'up', 'm', 1, '', '', now(), 0, 0, 0, 1, decode('00', 'hex')),"
        " (5, 'http://content/tools', 'tools__1', 'tools', 'm', 1, '', '', now(), 0, 0, 0, 0, decode('00', 'hex'))");
  }
};

TEST_F(SiteQueriesTest, StoredNamesFromUndecoratedNamesAndSiteIDs) {
  EXPECT_EQ(GetSitenameOfUndecoratedName(*connection_, UTF8Ref("patches")).ToStdString(), "patches__12");
  EXPECT_EQ(GetSitenameOfSiteID(*connection_, 3).ToStdString(), "old__3");
  EXPECT_THROW(GetSitenameOfUndecoratedName(*connection_, UTF8Ref("missing")), NothingReturnedFromQuery);
  EXPECT_THROW(GetSitenameOfSiteID(*connection_, 99), NothingReturnedFromQuery);
  // The name is bound, never pasted into the statement.
  EXPECT_THROW(GetSitenameOfUndecoratedName(*connection_, UTF8Ref("x' or '1'='1")), NothingReturnedFromQuery);
}

TEST_F(SiteQueriesTest, SubscribedExternalSitesLeaveOutDeletedUpgradedAndTheActionSite) {
  std::vector<std::int32_t> ids = FetchSubscribedExternalSiteIDs(*connection_);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::int32_t>{2, 5}));
}

}  // namespace
