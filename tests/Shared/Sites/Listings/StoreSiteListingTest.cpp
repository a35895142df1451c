#include "Shared/Sites/Listings/StoreSiteListing.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/StatementText.h"
#include "tests/Support/RecordingConnection.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class StoreSiteListingTest : public SchemaDatabaseTest {
protected:
  void SetUp() override {
    SchemaDatabaseTest::SetUp();
    connection_ = Connect();
    Run("DELETE FROM DBINFO");
    Run("INSERT INTO DBINFO (Version, ServerID, DatabaseEpoch) VALUES ('1', 3, now())");
  }
  void Run(const std::string& sql) { ODBCStatement(connection_->GetODBCConnection()).ExecuteDirect(UTF8Ref(sql)); }
  std::string Value(const std::string& sql) {
    ODBCStatement statement(connection_->GetODBCConnection());
    statement.ExecuteDirect(UTF8Ref(sql));
    return statement.Fetch() ? statement.GetStringColumn(1).ToStdString() : "(none)";
  }

  std::unique_ptr<DatabaseConnection> connection_;
};

}  // namespace

TEST(SiteListingVersionBytesTest, StopsAtTheLastNonZeroCounter) {
  EXPECT_EQ(SiteListingVersionBytes(ManyVersion()), "");
  EXPECT_EQ(SiteListingVersionBytes(ManyVersion({1, 0, 0x01020304, 0, 0})),
            std::string("\0\0\0\x01\0\0\0\0\x01\x02\x03\x04", 12));
}

TEST_F(StoreSiteListingTest, StoresAndReplacesTheServersOwnRow) {
  // Another server's row of the same site stays as it is.
  Run("INSERT INTO SITE_LISTINGS (SiteTag, Version, ManyVersion, Listing, Fullsite, OriginServerID) "
      "VALUES ('tools', 9, '\\x01'::bytea, 'x', 'y', 4)");
  StoreSiteListing(*connection_, "tools", 1, ManyVersion({1, 0, 5}), ConstData(std::string_view("listing one")),
                   ConstData(std::string_view("full one")));
  StoreSiteListing(*connection_, "tools", 2, ManyVersion({2, 0, 5}), ConstData(std::string_view("listing two")),
                   ConstData(std::string_view("full\0two", 8)));
  EXPECT_EQ(Value("SELECT count(*) FROM SITE_LISTINGS WHERE OriginServerID = 3"), "1");
  EXPECT_EQ(Value("SELECT Version || ' ' || encode(ManyVersion, 'hex') || ' ' || convert_from(Listing, 'UTF8') || ' ' "
                  "|| encode(Fullsite, 'hex') FROM SITE_LISTINGS WHERE OriginServerID = 3 AND SiteTag = 'tools'"),
            "2 000000020000000000000005 listing two 66756c6c0074776f");
  EXPECT_EQ(Value("SELECT Version FROM SITE_LISTINGS WHERE OriginServerID = 4"), "9");
}

TEST(StoreSiteListingStatementTest, EachServerKindRunsItsOwnStatement) {
  for (const DatabaseKind kind : {DatabaseKind::SQLServer, DatabaseKind::Relda}) {
    RecordingConnection recording(kind);
    RecordingConnection::TakeStatements();
    StoreSiteListing(recording.Connection(), "tools", 1, ManyVersion({1}), ConstData(std::string_view("l")),
                     ConstData(std::string_view("f")));
    EXPECT_EQ(RecordingConnection::TakeStatements(),
              std::vector<std::string>{std::string(StatementText<SiteListingInsertStatement>(kind))});
  }
}
