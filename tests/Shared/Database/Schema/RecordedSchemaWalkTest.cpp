#include "Shared/Database/ODBCException.h"
#include "Shared/Database/Schema/ApplySchemaObjects.h"
#include "Shared/Portable/Ascii/CaseFolding.h"
#include "tests/Support/RecordingConnection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct WalkCase {
  DatabaseKind kind;
  std::vector<std::string> preparation;
  std::string ownerQuery;
};

// Against a server of SQL Server or Relda that has nothing yet, the walk sends
// its preparation, asks the three catalogues, and creates every table of the
// kind in order, first asking who holds the table's key name.
TEST(RecordedSchemaWalk, CreatesEveryTableOfTheKindInOrder) {
  const WalkCase cases[] = {
      {DatabaseKind::SQLServer,
       {"if SCHEMA_ID('webui') is null exec('CREATE SCHEMA webui')"},
       "select OBJECT_NAME(parent_object_id) from sys.objects where name = ? and schema_id = SCHEMA_ID('dbo')"},
      {DatabaseKind::Relda,
       {"select SCHEMANAME from SYSCAT.SCHEMATA where SCHEMANAME = 'WEBUI'", "CREATE SCHEMA webui"},
       "select TABNAME from SYSCAT.INDEXES where INDNAME = UPPER(?) and INDSCHEMA = CURRENT SCHEMA"},
  };
  for (const WalkCase& c : cases) {
    RecordingConnection recording(c.kind);
    RecordingConnection::TakeStatements();
    ApplySchemaObjects(recording.Connection());

    std::vector<std::string> expected = c.preparation;
    expected.emplace_back(ExistingTablesQuery.For(c.kind));
    expected.emplace_back(ExistingRoutinesQuery.For(c.kind));
    expected.emplace_back(ExistingTriggersQuery.For(c.kind));
    std::size_t tables = 0;
    for (const DatabaseSchemaObject& row : DatabaseSchemaObjects()) {
      if (row.databaseKind != c.kind) continue;
      ++tables;
      if (LowerCasedCopy(row.script).find("pk_" + LowerCasedCopy(row.name)) != std::string::npos)
        expected.push_back(c.ownerQuery);
      expected.push_back(FillPlaceholder(row.script, "create"));
    }
    EXPECT_EQ(RecordingConnection::TakeStatements(), expected);
    EXPECT_EQ(tables, c.kind == DatabaseKind::SQLServer ? 133u : 135u);
  }
}

TEST(RecordedSchemaWalk, ARejectedStatementEndsTheWalk) {
  RecordingConnection recording(DatabaseKind::SQLServer);
  RecordingConnection::TakeStatements();
  RecordingConnection::FailNext("42000", 2714, "There is already an object named 'webui' in the database.");
  EXPECT_THROW(ApplySchemaObjects(recording.Connection()), ODBCException);
  EXPECT_EQ(RecordingConnection::TakeStatements().size(), 1u);
}

}  // namespace
