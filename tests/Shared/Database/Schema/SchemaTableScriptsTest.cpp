#include "Shared/Database/Schema/SchemaTableScripts.h"

#include "Shared/Database/Schema/SchemaTables.h"
#include "tests/Shared/Database/Schema/TableNamed.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

namespace {

struct ScriptCase {
  const char* table;
  std::string (*render)(const SchemaTable&);
  const char* expected;
};

// Whole scripts of tables whose forms show the rules: shared columns and a
// plain index; a renamed index with its fill factor; page locks, a clustered
// index, and indexes that exist on one kind only; a table without a change
// stamp; foreign keys.
const ScriptCase scriptCases[] = {
    {"ACTION_FLAGS", &SQLServerTableScript,
     "{createOrAlter} table dbo.ACTION_FLAGS (\n"
     "\tActionID INTEGER NOT NULL,\n"
     "\tIssuerID INTEGER NULL,\n"
     "\tIsDeleted TINYINT NOT NULL DEFAULT (0),\n"
     "\tTargetingMethod TINYINT NOT NULL,\n"
     "\tManyVersion VARBINARY(512) NOT NULL,\n"
     "\tSequence ROWVERSION NOT NULL,\n"
     "\tOriginServerID TINYINT NULL,\n"
     "\tOriginSequence BINARY(8) NULL,\n"
     "\tCONSTRAINT pk_Action_Flags PRIMARY KEY (ActionID)\n"
     ")\n"
     "CREATE INDEX IX_ISDELETED ON dbo.ACTION_FLAGS (IsDeleted, ActionID, IssuerID)"},
    {"ACTION_FLAGS", &ReldaTableScript,
     "\t\n{createOrAlter} TABLE ACTION_FLAGS (\n"
     "\tActionID INTEGER NOT NULL,\n"
     "\tIssuerID INTEGER,\n"
     "\tIsDeleted SMALLINT NOT NULL DEFAULT 0,\n"
     "\tTargetingMethod SMALLINT NOT NULL,\n"
     "\tManyVersion VARCHAR(512) FOR BIT DATA NOT NULL,\n"
     "\tSequence BIGINT NOT NULL,\n"
     "\tOriginServerID SMALLINT,\n"
     "\tOriginSequence BIGINT,\n"
     "\tCONSTRAINT pk_Action_Flags PRIMARY KEY (ActionID)\n"
     ") IN USERSPACE1 LONG IN TSULOB;\n"
     "CREATE TRIGGER ACTION_FLAGS_t1 NO CASCADE BEFORE INSERT ON ACTION_FLAGS REFERENCING NEW AS N FOR EACH ROW MODE "
     "DB2SQL SET N.Sequence = NEXT VALUE FOR orderseq;\n"
     "CREATE TRIGGER ACTION_FLAGS_t2 NO CASCADE BEFORE UPDATE ON ACTION_FLAGS REFERENCING NEW AS N FOR EACH ROW MODE "
     "DB2SQL SET N.Sequence = NEXT VALUE FOR orderseq;\n"
     "CREATE INDEX ACTION_FLAGS_IX_ISDELETED ON ACTION_FLAGS (IsDeleted, ActionID, IssuerID)"},
    {"ACTION_FLAGS", &PostgreSQLTableScript,
     "{createOrAlter} TABLE dbo.ACTION_FLAGS (\n"
     "\tActionID INTEGER NOT NULL,\n"
     "\tIssuerID INTEGER,\n"
     "\tIsDeleted SMALLINT NOT NULL DEFAULT 0,\n"
     "\tTargetingMethod SMALLINT NOT NULL,\n"
     "\tManyVersion BYTEA NOT NULL,\n"
     "\tSequence BIGINT NOT NULL,\n"
     "\tOriginServerID SMALLINT,\n"
     "\tOriginSequence BIGINT,\n"
     "\tCONSTRAINT pk_Action_Flags PRIMARY KEY (ActionID)\n"
     ");\n"
     "CREATE TRIGGER stamp_sequence BEFORE INSERT OR UPDATE ON dbo.ACTION_FLAGS FOR EACH ROW EXECUTE FUNCTION "
     "dbo.fn_StampSequence();\n"
     "CREATE INDEX ACTION_FLAGS_IX_ISDELETED ON dbo.ACTION_FLAGS (IsDeleted, ActionID, IssuerID)"},
    {"ACTION_DEFS", &SQLServerTableScript,
     "{createOrAlter} table dbo.ACTION_DEFS (\n"
     "\tID INTEGER NOT NULL,\n"
     "\tVersion VARBINARY(512) NOT NULL,\n"
     "\tParentID INTEGER NOT NULL,\n"
     "\tCreationTime DATETIME NOT NULL,\n"
     "\tExpirationTime DATETIME NULL,\n"
     "\tUsername NVARCHAR(32) NOT NULL,\n"
     "\tContentType SMALLINT NOT NULL,\n"
     "\tName NVARCHAR(255) NULL,\n"
     "\tFields IMAGE NULL,\n"
     "\tSequence ROWVERSION NOT NULL,\n"
     "\tOriginServerID TINYINT NULL,\n"
     "\tOriginSequence BINARY(8) NULL,\n"
     "\tCONSTRAINT pk_action_defs PRIMARY KEY (ID, Version)\n"
     ")\n"
     "CREATE INDEX INDEX_ACTION_DEFS_ROWVERSION ON dbo.ACTION_DEFS (Sequence) WITH (FILLFACTOR = 100)"},
    {"ACTION_DEFS", &ReldaTableScript,
     "\t\n{createOrAlter} TABLE ACTION_DEFS (\n"
     "\tID INTEGER NOT NULL,\n"
     "\tVersion VARCHAR(512) FOR BIT DATA NOT NULL,\n"
     "\tParentID INTEGER NOT NULL,\n"
     "\tCreationTime TIMESTAMP NOT NULL,\n"
     "\tExpirationTime TIMESTAMP,\n"
     "\tUsername VARCHAR(32) NOT NULL,\n"
     "\tContentType SMALLINT NOT NULL,\n"
     "\tName VARCHAR(255),\n"
     "\tFields BLOB(2G) LOGGED,\n"
     "\tSequence BIGINT NOT NULL,\n"
     "\tOriginServerID SMALLINT,\n"
     "\tOriginSequence BIGINT,\n"
     "\tCONSTRAINT pk_action_defs PRIMARY KEY (ID, Version)\n"
     ") IN USERSPACE1 LONG IN TSULOB;\n"
     "CREATE TRIGGER ACTION_DEFS_t1 NO CASCADE BEFORE INSERT ON ACTION_DEFS REFERENCING NEW AS N FOR EACH ROW MODE "
     "DB2SQL SET N.Sequence = NEXT VALUE FOR orderseq;\n"
     "CREATE TRIGGER ACTION_DEFS_t2 NO CASCADE BEFORE UPDATE ON ACTION_DEFS REFERENCING NEW AS N FOR EACH ROW MODE "
     "DB2SQL SET N.Sequence = NEXT VALUE FOR orderseq;\n"
     "CREATE INDEX ACTION_DEFS_IX_SEQUENCE ON ACTION_DEFS (Sequence) PCTFREE 0"},
    {"ACTIONRESULTS", &SQLServerTableScript,
     "{createOrAlter} table dbo.ACTIONRESULTS (\n"
     "\tComputerID INTEGER NOT NULL,\n"
     "\tActionID INTEGER NOT NULL,\n"
     "\tStartTime DATETIME NULL,\n"
     "\tEndTime DATETIME NULL,\n"
     "\tTryCount SMALLINT NOT NULL,\n"
     "\tRetryCount SMALLINT NOT NULL,\n"
     "\tLineNumber SMALLINT NOT NULL,\n"
     "\tState SMALLINT NOT NULL,\n"
     "\tReportNumber BIGINT NOT NULL,\n"
     "\tExitCode INTEGER NULL,\n"
     "\tSequence ROWVERSION NOT NULL,\n"
     "\tOriginServerID TINYINT NULL,\n"
     "\tOriginSequence BINARY(8) NULL\n"
     ")\n"
     "CREATE CLUSTERED INDEX IX_Sequence ON dbo.ACTIONRESULTS (Sequence)\n"
     "EXEC sp_indexoption 'dbo.ACTIONRESULTS.IX_Sequence', 'AllowPageLocks', FALSE\n"
     "CREATE UNIQUE INDEX IX_CID_AID ON dbo.ACTIONRESULTS (ComputerID, ActionID) INCLUDE (TryCount, RetryCount, "
     "LineNumber, State, ExitCode)\n"
     "EXEC sp_indexoption 'dbo.ACTIONRESULTS.IX_CID_AID', 'AllowPageLocks', FALSE\n"
     "CREATE UNIQUE INDEX IX_AID_CID ON dbo.ACTIONRESULTS (ActionID, ComputerID)\n"
     "EXEC sp_indexoption 'dbo.ACTIONRESULTS.IX_AID_CID', 'AllowPageLocks', FALSE"},
    {"ACTIONRESULTS", &ReldaTableScript,
     "\t\n{createOrAlter} TABLE ACTIONRESULTS (\n"
     "\tComputerID INTEGER NOT NULL,\n"
     "\tActionID INTEGER NOT NULL,\n"
     "\tStartTime TIMESTAMP,\n"
     "\tEndTime TIMESTAMP,\n"
     "\tTryCount SMALLINT NOT NULL,\n"
     "\tRetryCount SMALLINT NOT NULL,\n"
     "\tLineNumber SMALLINT NOT NULL,\n"
     "\tState SMALLINT NOT NULL,\n"
     "\tReportNumber BIGINT NOT NULL,\n"
     "\tExitCode INTEGER,\n"
     "\tSequence BIGINT NOT NULL,\n"
     "\tOriginServerID SMALLINT,\n"
     "\tOriginSequence BIGINT\n"
     ") IN USERSPACE1 INDEX IN USRINDTBS4 LONG IN TSULOB;\n"
     "CREATE TRIGGER ACTIONRESULTS_t1 NO CASCADE BEFORE INSERT ON ACTIONRESULTS REFERENCING NEW AS N FOR EACH ROW "
     "MODE DB2SQL SET N.Sequence = NEXT VALUE FOR orderseq;\n"
     "CREATE TRIGGER ACTIONRESULTS_t2 NO CASCADE BEFORE UPDATE ON ACTIONRESULTS REFERENCING NEW AS N FOR EACH ROW "
     "MODE DB2SQL SET N.Sequence = NEXT VALUE FOR orderseq;\n"
     "CREATE INDEX ACTIONRESULTS_IX_SEQUENCE ON ACTIONRESULTS (Sequence) CLUSTER PCTFREE 0;\n"
     "CREATE UNIQUE INDEX ACTIONRESULTS_IX_AID_CID ON ACTIONRESULTS (ActionID, ComputerID)"},
    {"QUERIES", &ReldaTableScript,
     "\t\n{createOrAlter} TABLE QUERIES (\n"
     "\tQueryID INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL,\n"
     "\tOperator VARCHAR(128) NOT NULL,\n"
     "\tCreationTime TIMESTAMP NOT NULL,\n"
     "\tFields BLOB(2G) LOGGED NOT NULL,\n"
     "\tCONSTRAINT pk_queries PRIMARY KEY (QueryID)\n"
     ") IN USERSPACE1 LONG IN TSULOB"},
    {"UNMANAGEDASSET_FIELDS", &ReldaTableScript,
     "\t\n{createOrAlter} TABLE UNMANAGEDASSET_FIELDS (\n"
     "\tAssetID INTEGER NOT NULL,\n"
     "\tFieldID INTEGER NOT NULL,\n"
     "\tFieldContents CLOB(2G) LOGGED NOT NULL,\n"
     "\tIsDeleted SMALLINT NOT NULL DEFAULT 0,\n"
     "\tSequence BIGINT NOT NULL,\n"
     "\tManyVersion VARCHAR(128) FOR BIT DATA NOT NULL,\n"
     "\tOriginServerID SMALLINT,\n"
     "\tOriginSequence BIGINT,\n"
     "\tCONSTRAINT pk_unmanagedasset_fields PRIMARY KEY (AssetID, FieldID),\n"
     "\tCONSTRAINT fk_unmanagedasset_fields_ref_assets FOREIGN KEY (AssetID) REFERENCES UNMANAGEDASSET_ASSETS "
     "(AssetID) ON UPDATE RESTRICT ON DELETE RESTRICT,\n"
     "\tCONSTRAINT fk_unmanagedasset_fields_ref_fields_types FOREIGN KEY (FieldID) REFERENCES "
     "UNMANAGEDASSET_FIELDS_TYPES (FieldID) ON UPDATE RESTRICT ON DELETE RESTRICT\n"
     ") IN USERSPACE1 LONG IN TSULOB;\n"
     "CREATE TRIGGER UNMANAGED_FIELD_t1 NO CASCADE BEFORE INSERT ON UNMANAGEDASSET_FIELDS REFERENCING NEW AS N FOR "
     "EACH ROW MODE DB2SQL SET N.Sequence = NEXT VALUE FOR orderseq;\n"
     "CREATE TRIGGER UNMANAGED_FIELD_t2 NO CASCADE BEFORE UPDATE ON UNMANAGEDASSET_FIELDS REFERENCING NEW AS N FOR "
     "EACH ROW MODE DB2SQL SET N.Sequence = NEXT VALUE FOR orderseq"},
};

TEST(SchemaTableScripts, RenderTheTablesByTheRulesOfEachKind) {
  for (const ScriptCase& c : scriptCases) EXPECT_EQ(c.render(TableNamed(c.table)), c.expected) << c.table;
}

struct ColumnCase {
  SchemaColumn column;
  const char* sqlServer;
  const char* relda;
  const char* postgreSQL;
};

// One column per table, so that each line of the CREATE TABLE statement
// shows the column's form.
std::string ColumnLine(std::string (*render)(const SchemaTable&), const SchemaColumn& column) {
  const SchemaTable table{.name = "T", .columns = {column}};
  const std::string script = render(table);
  const std::size_t begin = script.find("(\n") + 2;
  return script.substr(begin, script.find("\n)") - begin);
}

TEST(SchemaTableScripts, RenderEachColumnTypeAndDefault) {
  using namespace SchemaTypes;
  const ColumnCase cases[] = {
      {{"A", TinyInt, NotNull, "0"}, "\tA TINYINT NOT NULL DEFAULT (0)", "\tA SMALLINT NOT NULL DEFAULT 0",
       "\tA SMALLINT NOT NULL DEFAULT 0"},
      {{"A", Float, Null}, "\tA FLOAT NULL", "\tA DOUBLE", "\tA DOUBLE PRECISION"},
      {{"A", NVarChar(64), NotNull, "N''"}, "\tA NVARCHAR(64) NOT NULL DEFAULT (N'')",
       "\tA VARCHAR(64) NOT NULL DEFAULT ''", "\tA VARCHAR(64) NOT NULL DEFAULT ''"},
      {{"A", NVarCharMax, Null}, "\tA NVARCHAR(MAX) NULL", "\tA CLOB(2G) LOGGED", "\tA TEXT"},
      {{"A", NChar(2), NotNull}, "\tA NCHAR(2) NOT NULL", "\tA CHAR(2) NOT NULL", "\tA CHAR(2) NOT NULL"},
      {{"A", SysName, NotNull}, "\tA sysname NOT NULL", "\tA VARCHAR(128) NOT NULL", "\tA VARCHAR(128) NOT NULL"},
      {{"A", VarBinary(512), NotNull, "0"}, "\tA VARBINARY(512) NOT NULL DEFAULT (0)",
       "\tA VARCHAR(512) FOR BIT DATA NOT NULL DEFAULT x'00000000'",
       "\tA BYTEA NOT NULL DEFAULT '\\x00000000'::BYTEA"},
      {{"A", Binary(20), Null}, "\tA BINARY(20) NULL", "\tA CHAR(20) FOR BIT DATA", "\tA BYTEA"},
      {{"A", Binary(8), Null}, "\tA BINARY(8) NULL", "\tA BIGINT", "\tA BIGINT"},
      {{"A", Image, NotNull}, "\tA IMAGE NOT NULL", "\tA BLOB(2G) LOGGED NOT NULL", "\tA BYTEA NOT NULL"},
      {{"A", DateTime, NotNull, "GETUTCDATE()"}, "\tA DATETIME NOT NULL DEFAULT (GETUTCDATE())",
       "\tA TIMESTAMP NOT NULL DEFAULT CURRENT TIMESTAMP - CURRENT TIMEZONE",
       "\tA TIMESTAMP NOT NULL DEFAULT (now() AT TIME ZONE 'UTC')"},
      {SchemaColumn{"A", DateTime, NotNull, "GETUTCDATE()"}.ReldaNoDefault(),
       "\tA DATETIME NOT NULL DEFAULT (GETUTCDATE())", "\tA TIMESTAMP NOT NULL",
       "\tA TIMESTAMP NOT NULL DEFAULT (now() AT TIME ZONE 'UTC')"},
      {SchemaColumn{"A", Integer, NotNull}.Identity(), "\tA INTEGER IDENTITY (1,1) NOT NULL",
       "\tA INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL", "\tA INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL"},
      {SchemaColumn{"A", NVarChar(256), NotNull}.Unique().ReldaLength(512).ReldaNotUnique(),
       "\tA NVARCHAR(256) NOT NULL UNIQUE", "\tA VARCHAR(512) NOT NULL", "\tA VARCHAR(512) NOT NULL UNIQUE"},
      {{"A", RowVersion, NotNull}, "\tA ROWVERSION NOT NULL", "\tA BIGINT NOT NULL", "\tA BIGINT NOT NULL"},
  };
  for (const ColumnCase& c : cases) {
    EXPECT_EQ(ColumnLine(&SQLServerTableScript, c.column), c.sqlServer);
    EXPECT_EQ(ColumnLine(&ReldaTableScript, c.column), c.relda);
    EXPECT_EQ(ColumnLine(&PostgreSQLTableScript, c.column), c.postgreSQL);
  }
}

TEST(SchemaTableScripts, ReldaTriggersTakeTheTablesOwnNames) {
  const std::string administrators = ReldaTableScript(TableNamed("COMPUTER_ADMINISTRATORS"));
  EXPECT_NE(administrators.find("CREATE TRIGGER COMPUTER_ADMINI_t1 NO CASCADE BEFORE INSERT"), std::string::npos);
  EXPECT_NE(administrators.find("CREATE TRIGGER COMPUTER_ADMINI_t2 NO CASCADE BEFORE UPDATE"), std::string::npos);
  EXPECT_NE(administrators.find("CREATE INDEX COMPUTER_ADMINISTRATORS_IX_COMP_ADMIN ON COMPUTER_ADMINISTRATORS "
                                "(UserId, IsAdministerable, ComputerId)"),
            std::string::npos);
  // The comment tables' triggers are rows of their own.
  for (const char* table : {"ACTION_COMMENTS", "COMPUTER_COMMENTS"}) {
    const std::string script = ReldaTableScript(TableNamed(table));
    EXPECT_EQ(script.find("TRIGGER"), std::string::npos) << table;
    EXPECT_EQ(script.find("DEFAULT CURRENT"), std::string::npos) << table;
  }
  // Tables without a change stamp get no triggers.
  EXPECT_EQ(ReldaTableScript(TableNamed("RELAYSTATUS")).find("TRIGGER"), std::string::npos);
}

TEST(SchemaTableScripts, PostgreSQLNamesFitItsLimitAndStayApart) {
  EXPECT_EQ(PostgreSQLName("ACTIONS"), "ACTIONS");
  const std::string exact(63, 'a');
  EXPECT_EQ(PostgreSQLName(exact), exact);
  const std::string first = std::string(70, 'A') + "_ONE";
  const std::string second = std::string(70, 'A') + "_TWO";
  EXPECT_EQ(PostgreSQLName(first).size(), 63u);
  EXPECT_NE(PostgreSQLName(first), PostgreSQLName(second));
  EXPECT_EQ(PostgreSQLName(first), PostgreSQLName(first));
  // PostgreSQL folds unquoted names, so the short form must not depend on case.
  std::string lower = first;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string shortLower = PostgreSQLName(first);
  for (char& c : shortLower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(PostgreSQLName(lower), shortLower);
}

TEST(SchemaTableScripts, PostgreSQLIndexAndConstraintNamesAreUniquePerSchema) {
  std::set<std::string> names;
  for (const SchemaTable& table : SchemaTables()) {
    if (!(table.kinds & OnPostgreSQL)) continue;
    std::string tableName = PostgreSQLName(table.name);
    for (char& c : tableName) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(names.insert(std::string(table.schema) + "." + tableName).second) << table.name;
    const std::string script = PostgreSQLTableScript(table);
    for (const char* marker : {"CONSTRAINT ", "INDEX "}) {
      for (std::size_t at = script.find(marker); at != std::string::npos; at = script.find(marker, at + 1)) {
        const std::size_t begin = at + std::string_view(marker).size();
        std::string name = script.substr(begin, script.find(' ', begin) - begin);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_LE(name.size(), 63u) << name;
        EXPECT_TRUE(names.insert(std::string(table.schema) + "." + name).second) << name << " in " << table.name;
      }
    }
  }
}

}  // namespace
