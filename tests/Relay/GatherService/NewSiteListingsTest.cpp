#include "Relay/GatherService/NewSiteListings.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Sites/Listings/StoreSiteListing.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class NewSiteListingsTest : public SchemaDatabaseTest {
protected:
  void SetUp() override {
    SchemaDatabaseTest::SetUp();
    connection_ = Connect();
    marks_ = Connect();
    Run("DELETE FROM DBINFO");
    Run("INSERT INTO DBINFO (Version, ServerID, DatabaseEpoch) VALUES ('1', 3, now())");
  }
  void Run(const std::string& sql) { ODBCStatement(connection_->GetODBCConnection()).ExecuteDirect(UTF8Ref(sql)); }
  // "tag:version:origin:many-version" of each new listing.
  std::vector<std::string> New() {
    std::vector<std::string> rows;
    NewSiteListingReader reader(*connection_);
    for (NewSiteListing listing; reader.Next(listing);)
      rows.push_back(std::string(listing.siteTag.View()) + ":" + std::to_string(listing.version) + ":" +
                     std::to_string(listing.originServerID) + ":" + std::string(listing.manyVersion.ToText().View()) +
                     ":" + listing.listing + ":" + listing.fullSite);
    return rows;
  }

  std::unique_ptr<DatabaseConnection> connection_;
  std::unique_ptr<DatabaseConnection> marks_;
};

TEST_F(NewSiteListingsTest, AListingIsNewUntilMarkedAtItsManyVersion) {
  StoreSiteListing(*connection_, UTF8Ref("actionsite"), 4, ManyVersion({0, 0, 0, 7}), ConstData("list"),
                   ConstData("full"));
  EXPECT_EQ(New(), (std::vector<std::string>{"actionsite:4:3:0,0,0,7:list:full"}));

  {
    // Marked through a second connection while the first holds the rows.
    NewSiteListingReader reader(*connection_);
    NewSiteListing listing;
    ASSERT_TRUE(reader.Next(listing));
    SetSiteListingPropagated(*marks_, listing.siteTag.Ref(), listing.originServerID, listing.manyVersion);
    EXPECT_FALSE(reader.Next(listing));
  }
  EXPECT_TRUE(New().empty());

  // The next version is new again; marking an older many-version does not cover it.
  StoreSiteListing(*connection_, UTF8Ref("actionsite"), 5, ManyVersion({0, 0, 0, 8}), ConstData("list5"),
                   ConstData("full5"));
  SetSiteListingPropagated(*marks_, UTF8Ref("actionsite"), 3, ManyVersion({0, 0, 0, 7}));
  EXPECT_EQ(New(), (std::vector<std::string>{"actionsite:5:3:0,0,0,8:list5:full5"}));
  SetSiteListingPropagated(*marks_, UTF8Ref("actionsite"), 3, ManyVersion({0, 0, 0, 8}));
  EXPECT_TRUE(New().empty());
}

}  // namespace
