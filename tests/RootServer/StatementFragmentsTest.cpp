#include "RootServer/StatementFragments.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCStatement.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class StatementFragmentsTest : public SchemaDatabaseTest {
protected:
  void SetUp() override {
    SchemaDatabaseTest::SetUp();
    connection_ = Connect();
    Run("INSERT INTO CUSTOM_SITE_READERS (Sitename, UserID, IsDeleted, OriginServerID, OriginSequence) VALUES "
        "('alpha', 1, 0, 4, 77), ('beta', 2, 0, 4, 78)");
  }

  void Run(const std::string& sql) {
    ODBCStatement statement(connection_->GetODBCConnection());
    statement.ExecuteDirect(UTF8Ref(sql));
  }

  std::string Rows(const std::string& sql) {
    ODBCStatement statement(connection_->GetODBCConnection());
    statement.ExecuteDirect(UTF8Ref(sql));
    std::string rows;
    while (statement.Fetch()) rows.append(statement.GetStringColumn(1).View()).append(" ");
    return rows;
  }

  std::unique_ptr<DatabaseConnection> connection_;
};

// The suffix bumps the version of the changed row only and clears its origin,
// so that the change goes out as this server's own.
TEST_F(StatementFragmentsTest, ManyVersionSuffixBumpsTheVersionAndClearsTheOrigin) {
  const std::string before = Rows("SELECT encode(ManyVersion, 'hex') FROM CUSTOM_SITE_READERS WHERE Sitename = 'alpha'");
  Run("UPDATE CUSTOM_SITE_READERS SET IsDeleted = 1" + std::string(ManyVersionUpdateSuffix) +
      " WHERE Sitename = 'alpha'");
  EXPECT_NE(Rows("SELECT encode(ManyVersion, 'hex') FROM CUSTOM_SITE_READERS WHERE Sitename = 'alpha'"), before);
  EXPECT_EQ(Rows("SELECT Sitename || ':' || IsDeleted || ':' || coalesce(OriginServerID::text, 'null') || ':' || "
                 "coalesce(OriginSequence::text, 'null') || ':' || encode(ManyVersion, 'hex') FROM "
                 "CUSTOM_SITE_READERS ORDER BY Sitename")
                .substr(0, 18),
            "alpha:1:null:null:");
  EXPECT_EQ(Rows("SELECT Sitename || ':' || OriginServerID || ':' || OriginSequence FROM CUSTOM_SITE_READERS "
                 "WHERE Sitename = 'beta'"),
            "beta:4:78 ");
}

TEST_F(StatementFragmentsTest, AlwaysFalseConditionSelectsNoRow) {
  EXPECT_EQ(Rows("SELECT Sitename FROM CUSTOM_SITE_READERS WHERE " + std::string(AlwaysFalseCondition)), "");
  EXPECT_EQ(Rows("SELECT Sitename FROM CUSTOM_SITE_READERS WHERE IsDeleted = 0 OR " + std::string(AlwaysFalseCondition) +
                 " ORDER BY Sitename"),
            "alpha beta ");
}

}  // namespace
