// The site, content, operator and server tables as their scripts render them:
// whole scripts of tables whose forms show several departures at once, then
// the one line of every other table that departs from the rule.
#include "Shared/Database/Schema/SchemaTableScripts.h"
#include "Shared/Database/Schema/SchemaTables.h"
#include "tests/Shared/Database/Schema/TableNamed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct WholeScriptCase {
  const char* table;
  std::string (*render)(const SchemaTable&);
  const char* expected;
};

// A longer Relda text column, a SHA-1 digest, renamed change-stamp triggers;
// foreign keys that restrict on Relda and an empty-text default.
const WholeScriptCase wholeScriptCases[] = {
    {"SITE_SUPPORTING_CERTIFICATES", &SQLServerTableScript,
     "{createOrAlter} table dbo.SITE_SUPPORTING_CERTIFICATES (\n"
     "\tSiteType TINYINT NOT NULL,\n"
     "\tSiteTag NVARCHAR(32) NOT NULL,\n"
     "\tSHA1Hash BINARY(20) NOT NULL,\n"
     "\tIsDeleted TINYINT NOT NULL DEFAULT (0),\n"
     "\tSequence ROWVERSION NOT NULL,\n"
     "\tOriginServerID TINYINT NULL,\n"
     "\tOriginSequence BINARY(8) NULL,\n"
     "\tCONSTRAINT pk_site_supporting_certificates PRIMARY KEY (SiteType, SiteTag, SHA1Hash)\n"
     ")"},
    {"SITE_SUPPORTING_CERTIFICATES", &ReldaTableScript,
     "\t\n{createOrAlter} TABLE SITE_SUPPORTING_CERTIFICATES (\n"
     "\tSiteType SMALLINT NOT NULL,\n"
     "\tSiteTag VARCHAR(128) NOT NULL,\n"
     "\tSHA1Hash CHAR(20) FOR BIT DATA NOT NULL,\n"
     "\tIsDeleted SMALLINT NOT NULL DEFAULT 0,\n"
     "\tSequence BIGINT NOT NULL,\n"
     "\tOriginServerID SMALLINT,\n"
     "\tOriginSequence BIGINT,\n"
     "\tCONSTRAINT pk_site_supporting_certificates PRIMARY KEY (SiteType, SiteTag, SHA1Hash)\n"
     ") IN USERSPACE1 LONG IN TSULOB;\n"
     "CREATE TRIGGER SITE_SUPP_CERT_t1 NO CASCADE BEFORE INSERT ON SITE_SUPPORTING_CERTIFICATES REFERENCING NEW AS N "
     "FOR EACH ROW MODE DB2SQL SET N.Sequence = NEXT VALUE FOR orderseq;\n"
     "CREATE TRIGGER SITE_SUPP_CERT_t2 NO CASCADE BEFORE UPDATE ON SITE_SUPPORTING_CERTIFICATES REFERENCING NEW AS N "
     "FOR EACH ROW MODE DB2SQL SET N.Sequence = NEXT VALUE FOR orderseq"},
    {"REPLICATION_EDGE_CONNECTIVITY", &SQLServerTableScript,
     "{createOrAlter} table dbo.REPLICATION_EDGE_CONNECTIVITY (\n"
     "\tSrcServerID TINYINT NOT NULL,\n"
     "\tDstServerID TINYINT NOT NULL,\n"
     "\tIsConnected TINYINT NOT NULL,\n"
     "\tLastReplicationTime DATETIME NULL,\n"
     "\tLastError NVARCHAR(MAX) NOT NULL DEFAULT (N''),\n"
     "\tSequence ROWVERSION NOT NULL,\n"
     "\tManyVersion VARBINARY(512) NOT NULL DEFAULT (0),\n"
     "\tOriginServerID TINYINT NULL,\n"
     "\tOriginSequence BINARY(8) NULL,\n"
     "\tCONSTRAINT pk_replication_edge_connectivity PRIMARY KEY (SrcServerID, DstServerID),\n"
     "\tCONSTRAINT fk_replication_edge_connectivity_ref_servers_src FOREIGN KEY (SrcServerID) REFERENCES "
     "dbo.REPLICATION_SERVERS (ServerID),\n"
     "\tCONSTRAINT fk_replication_edge_connectivity_ref_servers_dst FOREIGN KEY (DstServerID) REFERENCES "
     "dbo.REPLICATION_SERVERS (ServerID)\n"
     ")"},
    {"REPLICATION_EDGE_CONNECTIVITY", &ReldaTableScript,
     "\t\n{createOrAlter} TABLE REPLICATION_EDGE_CONNECTIVITY (\n"
     "\tSrcServerID SMALLINT NOT NULL,\n"
     "\tDstServerID SMALLINT NOT NULL,\n"
     "\tIsConnected SMALLINT NOT NULL,\n"
     "\tLastReplicationTime TIMESTAMP,\n"
     "\tLastError CLOB(2G) LOGGED NOT NULL DEFAULT '',\n"
     "\tSequence BIGINT NOT NULL,\n"
     "\tManyVersion VARCHAR(512) FOR BIT DATA NOT NULL DEFAULT x'00000000',\n"
     "\tOriginServerID SMALLINT,\n"
     "\tOriginSequence BIGINT,\n"
     "\tCONSTRAINT pk_replication_edge_connectivity PRIMARY KEY (SrcServerID, DstServerID),\n"
     "\tCONSTRAINT fk_replication_edge_connectivity_ref_servers_src FOREIGN KEY (SrcServerID) REFERENCES "
     "REPLICATION_SERVERS (ServerID) ON UPDATE RESTRICT ON DELETE RESTRICT,\n"
     "\tCONSTRAINT fk_replication_edge_connectivity_ref_servers_dst FOREIGN KEY (DstServerID) REFERENCES "
     "REPLICATION_SERVERS (ServerID) ON UPDATE RESTRICT ON DELETE RESTRICT\n"
     ") IN USERSPACE1 LONG IN TSULOB;\n"
     "CREATE TRIGGER REPL_EDGE_CONN_t1 NO CASCADE BEFORE INSERT ON REPLICATION_EDGE_CONNECTIVITY REFERENCING NEW AS N "
     "FOR EACH ROW MODE DB2SQL SET N.Sequence = NEXT VALUE FOR orderseq;\n"
     "CREATE TRIGGER REPL_EDGE_CONN_t2 NO CASCADE BEFORE UPDATE ON REPLICATION_EDGE_CONNECTIVITY REFERENCING NEW AS N "
     "FOR EACH ROW MODE DB2SQL SET N.Sequence = NEXT VALUE FOR orderseq"},
};

TEST(SchemaTableGroups, RenderWholeScriptsOfTablesWithSeveralDepartures) {
  for (const WholeScriptCase& c : wholeScriptCases) {
    SCOPED_TRACE(c.table);
    EXPECT_EQ(c.render(TableNamed(c.table)), c.expected);
  }
}

struct LineCase {
  const char* table;
  std::string (*render)(const SchemaTable&);
  const char* text;
  bool present;
};

// Each departure that a table's description names, in the kind where it
// shows, and its absence where the rule holds.
const LineCase lineCases[] = {
    // Documents inline on Relda; a renamed index and triggers.
    {"LOCAL_OBJECT_DEFS", &SQLServerTableScript, "\tFields IMAGE NULL,\n", true},
    {"LOCAL_OBJECT_DEFS", &ReldaTableScript, "\tFields BLOB(2G) INLINE LENGTH 31004 LOGGED,\n", true},
    {"LOCAL_OBJECT_DEFS", &SQLServerTableScript,
     "\nCREATE INDEX INDEX_LOCAL_OBJECT_DEFS_ROWVERSION ON dbo.LOCAL_OBJECT_DEFS (Sequence) WITH (FILLFACTOR = 100)",
     true},
    {"LOCAL_OBJECT_DEFS", &ReldaTableScript,
     ";\nCREATE INDEX LOCAL_OBJECT_DEFS_IX_SEQUENCE ON LOCAL_OBJECT_DEFS (Sequence) PCTFREE 0", true},
    {"LOCAL_OBJECT_DEFS", &ReldaTableScript, "CREATE TRIGGER LOCAL_OBJECT_DEF_1 NO CASCADE BEFORE INSERT ON", true},
    {"LOCAL_OBJECT_DEFS", &ReldaTableScript, "CREATE TRIGGER LOCAL_OBJECT_DEF_2 NO CASCADE BEFORE UPDATE ON", true},
    // Field names without case on SQL Server only.
    {"ADMINFIELDS", &SQLServerTableScript, "\tFieldName NVARCHAR(32) COLLATE SQL_Latin1_General_CP1_CI_AS NOT NULL,\n",
     true},
    {"ADMINFIELDS", &ReldaTableScript, "\tFieldName VARCHAR(32) NOT NULL,\n", true},
    {"ADMINFIELDS", &PostgreSQLTableScript, "COLLATE", false},
    // Custom site names and other texts that are longer on Relda.
    {"CUSTOM_SITES", &SQLServerTableScript, "\tSitename NVARCHAR(32) NOT NULL,\n", true},
    {"CUSTOM_SITES", &ReldaTableScript, "\tSitename VARCHAR(128) NOT NULL,\n", true},
    {"CUSTOM_SITE_READERS", &ReldaTableScript, "\tSitename VARCHAR(128) NOT NULL,\n", true},
    {"CUSTOM_SITE_WRITERS", &ReldaTableScript, "\tSitename VARCHAR(128) NOT NULL,\n", true},
    {"FILEONLY_CUSTOM_SITE_AUTHORIZATIONS", &ReldaTableScript, "\tSitename VARCHAR(128) NOT NULL", true},
    {"ROLE_CUSTOM_SITE_ASSIGNMENTS", &ReldaTableScript, "\tSitename VARCHAR(128) NOT NULL,\n", true},
    {"PENDING_PROPAGATIONS", &ReldaTableScript, "\tName VARCHAR(128),\n", true},
    {"EXTERNAL_REMEDO_TRANSLATIONS", &ReldaTableScript, "\tName VARCHAR(2048) NOT NULL,\n", true},
    {"EXTERNAL_ANALYSIS_TRANSLATIONS", &ReldaTableScript, "\tName VARCHAR(2048) NOT NULL,\n", true},
    {"EXTERNAL_ANALYSIS_PROPERTY_TRANSLATIONS", &ReldaTableScript, "\tName VARCHAR(2048) NOT NULL,\n", true},
    {"DASHBOARDDATA", &ReldaTableScript, "\tName VARCHAR(512) NOT NULL,\n", true},
    {"WEBUI_DATA", &ReldaTableScript, "\tName VARCHAR(512) NOT NULL,\n", true},
    {"WEBUI_CERTIFICATES", &ReldaTableScript, "\tHost VARCHAR(1024) NOT NULL,\n", true},
    // Indexes in USERSPACE1.
    {"SITES", &ReldaTableScript, ") IN USERSPACE1 INDEX IN USERSPACE1 LONG IN TSULOB", true},
    {"CUSTOM_BASELINE_COMPONENTS", &ReldaTableScript, ") IN USERSPACE1 INDEX IN USERSPACE1 LONG IN TSULOB", true},
    {"WEBUI_SITES", &ReldaTableScript, ") IN USERSPACE1 INDEX IN USERSPACE1 LONG IN TSULOB", true},
    {"GROUPS", &ReldaTableScript, ") IN USERSPACE1 LONG IN TSULOB", true},
    // Comment times: the SQL Server default, and on Relda the trigger rows of
    // their own instead of a default and the table's triggers.
    {"REMEDO_COMMENTS", &SQLServerTableScript, "\tCommentTime DATETIME NOT NULL DEFAULT (GETUTCDATE()),\n", true},
    {"REMEDO_COMMENTS", &ReldaTableScript, "\tCommentTime TIMESTAMP NOT NULL,\n", true},
    {"REMEDO_COMMENTS", &ReldaTableScript, "CREATE TRIGGER", false},
    // The graph drawing's first row on SQL Server only; readers of the other
    // kinds find the table empty.
    {"REPLICATION_GRAPH_VIEW_SETTINGS", &SQLServerTableScript,
     "\nINSERT INTO REPLICATION_GRAPH_VIEW_SETTINGS (BackgroundRed, BackgroundGreen, BackgroundBlue, RestrictView, "
     "BackgroundSizeX, BackgroundSizeY) VALUES (0, 0, 0, '1', 2000, 1500)",
     true},
    {"REPLICATION_GRAPH_VIEW_SETTINGS", &ReldaTableScript, "INSERT INTO", false},
    {"REPLICATION_GRAPH_VIEW_SETTINGS", &PostgreSQLTableScript, "INSERT INTO", false},
    {"REPLICATION_GRAPH_VIEW_SETTINGS", &ReldaTableScript, "\tRestrictView CHAR NOT NULL,\n", true},
    {"REPLICATION_GRAPH_VIEW_SETTINGS", &ReldaTableScript, "\tBackgroundSizeX DOUBLE,\n", true},
    {"REPLICATION_GRAPH_VIEW_SETTINGS", &ReldaTableScript, "CREATE TRIGGER REPL_GRA_VIEW_t1 ", true},
    {"REPLICATION_GRAPH_VIEW_NODES", &ReldaTableScript, "CREATE TRIGGER REPL_GRAPH_VIEW_t2 ", true},
    // A covering index on SQL Server, the plain one on Relda.
    {"MAILBOX_COMPUTER_FILES", &SQLServerTableScript,
     "\nCREATE INDEX IX_DELETED ON dbo.MAILBOX_COMPUTER_FILES (FileID, IsDeleted) INCLUDE (ComputerID, ManyVersion)",
     true},
    {"MAILBOX_COMPUTER_FILES", &ReldaTableScript,
     ";\nCREATE INDEX MAILBOX_COMPUTER_FILES_IX_DELETED ON MAILBOX_COMPUTER_FILES (FileID, IsDeleted)", true},
    {"MAILBOX_COMPUTER_FILES", &ReldaTableScript, "INCLUDE", false},
    // The change queue in the schema "webui": unique on SQL Server, a
    // clustered index that allows duplicates on Relda.
    {"WEBUI_REQUEST_QUEUE", &SQLServerTableScript, "{createOrAlter} table webui.WEBUI_REQUEST_QUEUE (\n", true},
    {"WEBUI_REQUEST_QUEUE", &SQLServerTableScript,
     "\nCREATE UNIQUE INDEX IX_WEBUI_REQUEST_QUEUE ON webui.WEBUI_REQUEST_QUEUE (TableName, Acquired)", true},
    {"WEBUI_REQUEST_QUEUE", &ReldaTableScript,
     ";\nCREATE INDEX webui.WEBUI_REQUEST_QUEUE_IX_WEBUI_REQUEST_QUEUE ON webui.WEBUI_REQUEST_QUEUE (TableName, "
     "Acquired) CLUSTER PCTFREE 0",
     true},
    {"WEBUI_REQUEST_QUEUE", &ReldaTableScript, "UNIQUE", false},
    {"WEBUI_REQUEST_QUEUE", &ReldaTableScript, "CREATE TRIGGER", false},
    // Watermarks: a catalogue name type and another server's stamp, which
    // the database does not stamp.
    {"REPLICATION_SEQUENCES", &SQLServerTableScript, "\tTableName sysname NOT NULL,\n", true},
    {"REPLICATION_SEQUENCES", &SQLServerTableScript, "\tSequence BINARY(8) NOT NULL,\n", true},
    {"REPLICATION_SEQUENCES", &ReldaTableScript, "\tTableName VARCHAR(128) NOT NULL,\n", true},
    {"REPLICATION_SEQUENCES", &ReldaTableScript, "CREATE TRIGGER", false},
    // Defaults in the Relda words.
    {"DBINFO", &ReldaTableScript, "\tMaxManyVersion VARCHAR(512) FOR BIT DATA NOT NULL DEFAULT x'00000000',\n", true},
    {"DBINFO", &ReldaTableScript, "\tMaxObjectID INTEGER NOT NULL DEFAULT 1,\n", true},
    {"USERINFO", &SQLServerTableScript, "\tLoginPermission TINYINT NOT NULL DEFAULT (2),\n", true},
    {"USERINFO", &SQLServerTableScript, "\tPasswordHashAlgorithm NVARCHAR(12) NOT NULL DEFAULT (0),\n", true},
    // Change-stamp triggers with names of their own.
    {"CUSTOM_SITE_READERS", &ReldaTableScript, "CREATE TRIGGER CUSTOM_SITE_REA_t1 ", true},
    {"CUSTOM_SITE_WRITERS", &ReldaTableScript, "CREATE TRIGGER CUSTOM_SITE_WRI_t2 ", true},
    {"EXTERNAL_SITE_VISIBILITY", &ReldaTableScript, "CREATE TRIGGER EXT_SITE_VIS_t1 ", true},
    {"PENDING_PROPAGATIONS", &ReldaTableScript, "CREATE TRIGGER PENDINGPROPS_t2 ", true},
    {"EXTERNAL_OBJECT_DEFS", &ReldaTableScript, "CREATE TRIGGER EXTERNAL_OBJECT_t1 ", true},
    {"REMEDO_VISIBILITY", &ReldaTableScript, "CREATE TRIGGER REMEDO_VISIBILI_t2 ", true},
    {"USER_REMEDO_VISIBILITY", &ReldaTableScript, "CREATE TRIGGER USER_REMEDO_VIS_t1 ", true},
    {"PROPERTIES", &ReldaTableScript, "CREATE TRIGGER PROPERTIES_1 ", true},
    {"ANALYSIS_ACTIVATIONS", &ReldaTableScript, "CREATE TRIGGER ANALYSIS_ACTIVATIONS_2 ", true},
    {"CUSTOM_REMEDO_ACTION_SETTINGS_USER_GROUPS", &ReldaTableScript,
     "CREATE TRIGGER CUSTOM_REMEDO_ACTION_SETTINGS_USER_GROUPS_1 ", true},
    {"GROUPS", &ReldaTableScript, "CREATE TRIGGER GROUPS_2 ", true},
    {"VISUALIZATIONPRESETS", &ReldaTableScript, "CREATE TRIGGER VISUALPRESETS_t1 ", true},
    {"REPLICATION_SERVERS", &ReldaTableScript, "CREATE TRIGGER REPL_SERVERS_t2 ", true},
    {"REPLICATION_EDGE_WEIGHTS", &ReldaTableScript, "CREATE TRIGGER REPL_EDGE_WEIGH_t1 ", true},
    {"UPLOADS_AVAILABILITY", &ReldaTableScript, "CREATE TRIGGER UPLOADS_AVAIL_t2 ", true},
    // By the rule: the table's own name.
    {"SITENAMEMAP", &ReldaTableScript, "CREATE TRIGGER SITENAMEMAP_t1 ", true},
    {"EXTERNAL_REMEDOS", &ReldaTableScript, "CREATE TRIGGER EXTERNAL_REMEDOS_t2 ", true},
    {"EXTERNAL_REMEDOS", &ReldaTableScript, ";\nCREATE INDEX EXTERNAL_REMEDOS_ix_sequence ON EXTERNAL_REMEDOS (Sequence)",
     true},
    {"DASHBOARDDATA", &ReldaTableScript, "CREATE TRIGGER DASHBOARDDATA_t1 ", true},
};

TEST(SchemaTableGroups, RenderEachDepartureInItsKindOnly) {
  for (const LineCase& c : lineCases) {
    SCOPED_TRACE(std::string(c.table) + ": " + c.text);
    const std::string script = c.render(TableNamed(c.table));
    EXPECT_EQ(script.find(c.text) != std::string::npos, c.present) << script;
  }
}

TEST(SchemaTableGroups, SiteLockTablesExistOnReldaOnly) {
  for (const char* name : {"SITELOCK_ACTIONSITE", "SITELOCK_USERINFO"}) {
    SCOPED_TRACE(name);
    const SchemaTable& table = TableNamed(name);
    EXPECT_EQ(table.kinds, OnRelda);
    EXPECT_EQ(ReldaTableScript(table),
              "\t\n{createOrAlter} TABLE " + std::string(name) + " (\n\tID INTEGER\n) IN USERSPACE1 LONG IN TSULOB");
  }
}

// Remedos and baselines preset the same action settings; external remedos
// keep them in another order, beside their lock flags.
TEST(SchemaTableGroups, ActionSettingTablesShareTheirSettingColumns) {
  const auto names = [](const SchemaTable& table, std::size_t from) {
    std::vector<std::string> result;
    for (std::size_t i = from; i < table.columns.size(); ++i) result.emplace_back(table.columns[i].name);
    return result;
  };
  const auto remedo = names(TableNamed("CUSTOM_REMEDO_ACTION_SETTINGS"), 4);
  const auto baseline = names(TableNamed("CUSTOM_BASELINE_ACTION_SETTINGS"), 3);
  auto external = names(TableNamed("EXTERNAL_REMEDO_ACTION_SETTINGS"), 5);
  EXPECT_EQ(remedo.size(), 88u);
  EXPECT_EQ(remedo, baseline);
  auto sortedRemedo = remedo;
  std::sort(sortedRemedo.begin(), sortedRemedo.end());
  std::sort(external.begin(), external.end());
  EXPECT_EQ(sortedRemedo, external);
}

// Across all tables, the tables of each kind and the departures from the
// Relda rule add up to what the rule's own description counts; a table or a
// departure left out of any group shows here.
TEST(SchemaTableGroups, TablesAndReldaDeparturesAddUpOverAllGroups) {
  std::size_t sqlServerTables = 0, reldaTables = 0, postgreSQLTables = 0;
  std::size_t indexesInUserSpace1 = 0, indexesInUsrIndTbs4 = 0, longerColumns = 0, renamedTriggers = 0;
  for (const SchemaTable& table : SchemaTables()) {
    sqlServerTables += (table.kinds & OnSQLServer) != 0;
    reldaTables += (table.kinds & OnRelda) != 0;
    postgreSQLTables += (table.kinds & OnPostgreSQL) != 0;
    indexesInUserSpace1 += table.reldaIndexSpace == ReldaIndexSpace::UserSpace1;
    indexesInUsrIndTbs4 += table.reldaIndexSpace == ReldaIndexSpace::UsrIndTbs4;
    for (const SchemaColumn& column : table.columns) longerColumns += column.reldaLength != 0;
    renamedTriggers += !table.reldaInsertTrigger.empty() || !table.reldaUpdateTrigger.empty();
  }
  EXPECT_EQ(sqlServerTables, 133u);
  EXPECT_EQ(reldaTables, 135u);
  EXPECT_EQ(postgreSQLTables, 133u);
  EXPECT_EQ(indexesInUserSpace1, 32u);
  EXPECT_EQ(indexesInUsrIndTbs4, 2u);
  EXPECT_EQ(longerColumns, 16u);
  EXPECT_EQ(renamedTriggers, 47u);
}

}  // namespace
