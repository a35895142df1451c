#include "Shared/Store/SiteListings/UpdateSiteListingVersion.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCStatement.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class UpdateSiteListingVersionTest : public SchemaDatabaseTest {
protected:
  void SetUp() override {
    SchemaDatabaseTest::SetUp();
    connection_ = Connect();
    Run("INSERT INTO SITE_LISTINGS (SiteTag, Version, ManyVersion, Listing, Fullsite, OriginServerID) VALUES "
        "('tools', 4, ''::bytea, 'x', 'y', 1), ('tools', 4, ''::bytea, 'x', 'y', 2), "
        "('other', 4, ''::bytea, 'x', 'y', 1)");
  }
  void Run(const std::string& sql) { ODBCStatement(connection_->GetODBCConnection()).ExecuteDirect(UTF8Ref(sql)); }
  std::string Versions() {
    ODBCStatement statement(connection_->GetODBCConnection());
    statement.ExecuteDirect(UTF8Ref(std::string_view(
        "SELECT string_agg(SiteTag || '/' || OriginServerID || '=' || Version, ' ' ORDER BY SiteTag, OriginServerID) "
        "FROM SITE_LISTINGS")));
    return statement.Fetch() ? statement.GetStringColumn(1).ToStdString() : "(none)";
  }

  std::unique_ptr<DatabaseConnection> connection_;
};

}  // namespace

TEST_F(UpdateSiteListingVersionTest, ChangesOnlyTheRowHoldingTheExpectedVersion) {
  EXPECT_TRUE(UpdateSiteListingVersion(*connection_, "tools", 1, 4, 5));
  EXPECT_EQ(Versions(), "other/1=4 tools/1=5 tools/2=4");
  // The same update again: the version moved on, nothing changes.
  EXPECT_FALSE(UpdateSiteListingVersion(*connection_, "tools", 1, 4, 6));
  EXPECT_FALSE(UpdateSiteListingVersion(*connection_, "missing", 1, 4, 6));
  EXPECT_FALSE(UpdateSiteListingVersion(*connection_, "tools", 3, 4, 6));
  EXPECT_EQ(Versions(), "other/1=4 tools/1=5 tools/2=4");
  EXPECT_TRUE(UpdateSiteListingVersion(*connection_, "tools", 2, 4, -1));
  EXPECT_EQ(Versions(), "other/1=4 tools/1=5 tools/2=-1");
  // A tag is a value, never part of the statement.
  EXPECT_FALSE(UpdateSiteListingVersion(*connection_, "tools' or '1'='1", 1, 5, 7));
  EXPECT_EQ(Versions(), "other/1=4 tools/1=5 tools/2=-1");
}
