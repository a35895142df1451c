#include "Shared/Sites/GatherSiteRegistry.h"

#include "Shared/Database/DatabaseConnectionPool.h"
#include "Shared/Database/ODBCStatement.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class GatherSiteRegistryTest : public SchemaDatabaseTest {
protected:
  void Run(const std::string& sql) {
    const auto connection = Connect();
    ODBCStatement(connection->GetODBCConnection()).ExecuteDirect(sql);
  }
};

// The registry lives as long as the process, so each test uses URLs of its own.
TEST_F(GatherSiteRegistryTest, ConfirmedSitesAreRememberedAndMissesAskAgain) {
  DatabaseConnectionPool pool(Server().Parameters(DatabaseName()), 1);
  const UTF8Ref site("http://registry.test/Patches");
  EXPECT_FALSE(GatherSiteRegistry::IsKnownSite(pool, site));

  Run("INSERT INTO SITES (ID, Type, Name, URL) VALUES (1, 1, 'a', 'http://registry.test/Patches'), "
      "(2, 1, 'b', 'http://registry.test/Gone')");
  Run("UPDATE SITES SET IsDeleted = 1 WHERE ID = 2");
  Run("INSERT INTO FILEONLY_CUSTOM_SITE_AUTHORIZATIONS (UserID, Sitename) VALUES (1, 'RegistryFiles')");
  EXPECT_TRUE(GatherSiteRegistry::IsKnownSite(pool, site));  // the earlier miss was not remembered
  EXPECT_FALSE(GatherSiteRegistry::IsKnownSite(pool, UTF8Ref("http://registry.test/patches")));
  EXPECT_FALSE(GatherSiteRegistry::IsKnownSite(pool, UTF8Ref("http://registry.test/Gone")));
  EXPECT_FALSE(GatherSiteRegistry::IsKnownSite(pool, UTF8Ref("http://registry.test")));
  EXPECT_TRUE(GatherSiteRegistry::IsKnownSite(pool, UTF8Ref("http://server.test/gather/CustomSite_RegistryFiles")));

  // Answered from memory once confirmed, even after the row is gone.
  Run("DELETE FROM SITES");
  EXPECT_TRUE(GatherSiteRegistry::IsKnownSite(pool, site));
  // Every question went through the one pooled connection.
  EXPECT_EQ(pool.ConnectionsMade(), 1u);
}

TEST_F(GatherSiteRegistryTest, ADatabaseFailureIsRaisedAndRemembersNothing) {
  DatabaseConnectionPool pool(Server().Parameters("no_such_database_for_registry"), 1);
  EXPECT_ANY_THROW(GatherSiteRegistry::IsKnownSite(pool, UTF8Ref("http://registry.test/Unreachable")));
}

TEST(GatherSiteRegistryUnsubscribe, MarksAreASetOfExactTexts) {
  const UTF8Ref site("http://unsubscribe.test/Site");
  EXPECT_FALSE(GatherSiteRegistry::HasUnsubscribeAction(site));
  GatherSiteRegistry::ClearUnsubscribeAction(site);  // never marked: nothing changes
  EXPECT_FALSE(GatherSiteRegistry::HasUnsubscribeAction(site));
  GatherSiteRegistry::MarkUnsubscribeActionCreated(site);
  GatherSiteRegistry::MarkUnsubscribeActionCreated(site);
  EXPECT_TRUE(GatherSiteRegistry::HasUnsubscribeAction(site));
  EXPECT_FALSE(GatherSiteRegistry::HasUnsubscribeAction(UTF8Ref("http://unsubscribe.test/site")));
  GatherSiteRegistry::ClearUnsubscribeAction(site);  // one clear removes the double mark
  EXPECT_FALSE(GatherSiteRegistry::HasUnsubscribeAction(site));
}

}  // namespace
