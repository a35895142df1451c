#include "Shared/Database/RecordContentType.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCStatement.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <string>

namespace {

// The forms of the two other servers differ only in the type the kind is cast to.
TEST(RecordContentTypeStatementTest, FormsDifferOnlyInTheTypeCast) {
  std::string relda(RecordContentTypeStatement::Relda);
  relda.replace(relda.find("cast(? as smallint)"), 19, "cast(? as tinyint)");
  EXPECT_EQ(relda, RecordContentTypeStatement::SQLServer);
  EXPECT_TRUE(RecordContentTypeStatement::SQLServer.starts_with("merge into CONTENT_TYPES as T\nusing (values ( "));
  EXPECT_TRUE(RecordContentTypeStatement::SQLServer.ends_with("\n  S.OldSiteID\n);"));
}

class RecordContentTypeStatementOnPostgreSQLTest : public SchemaDatabaseTest {
protected:
  void SetUp() override {
    SchemaDatabaseTest::SetUp();
    connection_ = Connect();
  }

  void Insert(std::int32_t contentID, std::int64_t siteID, std::int16_t type, std::int32_t oldSiteID) {
    ODBCStatement statement(connection_->GetODBCConnection());
    const SQLHSTMT handle = statement.GetHandle();
    statement.CheckResult(
        SQLBindParameter(handle, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &contentID, 0, nullptr));
    statement.CheckResult(
        SQLBindParameter(handle, 2, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &siteID, 0, nullptr));
    statement.CheckResult(
        SQLBindParameter(handle, 3, SQL_PARAM_INPUT, SQL_C_SSHORT, SQL_SMALLINT, 0, 0, &type, 0, nullptr));
    statement.CheckResult(
        SQLBindParameter(handle, 4, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &oldSiteID, 0, nullptr));
    statement.ExecuteDirect(UTF8Ref(RecordContentTypeStatement::PostgreSQL));
  }

  std::string Rows() {
    ODBCStatement statement(connection_->GetODBCConnection());
    statement.ExecuteDirect(UTF8Ref(
        "SELECT ContentID || '/' || SiteID || ':' || Type || '/' || OldSiteID FROM CONTENT_TYPES ORDER BY 1"));
    std::string rows;
    while (statement.Fetch()) rows.append(statement.GetStringColumn(1).View()).append(" ");
    return rows;
  }

  std::unique_ptr<DatabaseConnection> connection_;
};

// A row for the same content and site is left as it is, whatever its kind; the
// same content in another site is a row of its own.
TEST_F(RecordContentTypeStatementOnPostgreSQLTest, ExistingRowIsKeptWhateverItsType) {
  Insert(12, 3000, 1, 3000);
  Insert(12, 3000, 4, 9);
  Insert(12, 3001, 2, 3001);
  EXPECT_EQ(Rows(), "12/3000:1/3000 12/3001:2/3001 ");
}

}  // namespace
