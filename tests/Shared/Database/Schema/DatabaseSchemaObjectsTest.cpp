#include "Shared/Database/Schema/DatabaseSchemaObjects.h"

#include "Shared/Database/Schema/ApplySchemaObjects.h"
#include "Shared/Database/Schema/SchemaTableScripts.h"
#include "Shared/Database/Schema/SchemaTables.h"
#include "Shared/Portable/Ascii/CaseFolding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

std::size_t Count(std::span<const DatabaseSchemaObject> rows, DatabaseKind kind, SchemaObjectType type) {
  return static_cast<std::size_t>(std::count_if(rows.begin(), rows.end(), [&](const DatabaseSchemaObject& row) {
    return row.databaseKind == kind && row.objectType == type;
  }));
}

// The column names of a table script's CREATE TABLE statement, lower-cased.
std::vector<std::string> ColumnNames(std::string_view script) {
  std::vector<std::string> names;
  std::size_t at = script.find("(\n") + 2;
  const std::size_t end = script.find("\n)");
  while (at < end) {
    const std::size_t lineEnd = std::min(script.find('\n', at), end);
    const std::string_view line = script.substr(at + 1, lineEnd - at - 1);  // after the tab
    const std::string_view name = line.substr(0, line.find(' '));
    if (name != "CONSTRAINT") names.push_back(LowerCasedCopy(name));
    at = lineEnd + 1;
  }
  return names;
}

// The action and computer tables in the order they are created.
const std::vector<std::string_view> ActionAndComputerTableNames = {
    "ACTIONS", "ACTION_FIELDS", "ACTION_PARAMETERS", "ACTION_TARGET_NAMES", "ACTION_TARGET_STATIC",
    "ACTION_USER_GROUPS", "ACTION_FLAGS", "ACTION_DEFS", "ACTION_COMMENTS", "ACTIONRESULTS", "ACTIONSTATESTRINGS",
    "ACTIONPRESETS", "COMPUTERS", "COMPUTER_REGISTRATIONS", "COMPUTER_SITES", "COMPUTER_GROUPS",
    "COMPUTER_ADMINISTRATORS", "COMPUTER_ROLES", "COMPUTER_COMMENTS", "RELAYSTATUS", "REMEDORESULTS",
    "QUESTIONRESULTS", "LONGQUESTIONRESULTS", "PROPERTY_RESULTS_EXCLUSIONS", "STATISTICAL_SAMPLES",
    "STATISTICAL_BINS", "QUERIES", "QUERYRESULTINFO", "QUERYRESULTTEXT", "HISTORICAL_COMPUTER_COUNTS",
    "HISTORICAL_REMEDO_COUNTS", "UNMANAGEDASSET_SOURCES", "UNMANAGEDASSET_ASSETS", "UNMANAGEDASSET_FIELDS_TYPES",
    "UNMANAGEDASSET_FIELDS"};

TEST(DatabaseSchemaObjects, HoldsEveryTableOfItsKindsInOrder) {
  const std::span<const DatabaseSchemaObject> rows = DatabaseSchemaObjects();
  std::size_t sqlServerTables = 0;
  std::size_t reldaTables = 0;
  std::size_t postgreSQLTables = 0;
  for (const SchemaTable& table : SchemaTables()) {
    sqlServerTables += (table.kinds & OnSQLServer) ? 1 : 0;
    reldaTables += (table.kinds & OnRelda) ? 1 : 0;
    postgreSQLTables += (table.kinds & OnPostgreSQL) ? 1 : 0;
  }
  EXPECT_EQ(Count(rows, DatabaseKind::SQLServer, SchemaObjectType::Table), sqlServerTables);
  EXPECT_EQ(Count(rows, DatabaseKind::Relda, SchemaObjectType::Table), reldaTables);
  EXPECT_EQ(rows.size(), sqlServerTables + reldaTables);
  EXPECT_EQ(Count(PostgreSQLSchemaObjects(), DatabaseKind::PostgreSQL, SchemaObjectType::Table), postgreSQLTables);
  EXPECT_EQ(sqlServerTables, 133u);
  EXPECT_EQ(reldaTables, 135u);
  EXPECT_EQ(postgreSQLTables, 133u) << "every table but Relda's site locks";
}

TEST(DatabaseSchemaObjects, HoldsEveryTableOfTheDatabaseOnce) {
  std::multiset<std::string_view> expected(ActionAndComputerTableNames.begin(), ActionAndComputerTableNames.end());
  expected.insert({
      "SITENAMEMAP", "SITES", "CUSTOM_SITES", "CUSTOM_SITE_READERS", "CUSTOM_SITE_WRITERS",
      "FILEONLY_CUSTOM_SITE_AUTHORIZATIONS", "EXTERNAL_SITE_VISIBILITY", "SITE_LISTINGS", "SITE_LISTINGS_PROPAGATED",
      "SITE_SUPPORTING_CERTIFICATES", "PENDING_PROPAGATIONS", "SITELOCK_ACTIONSITE", "SITELOCK_USERINFO",
      "LOCAL_OBJECT_DEFS", "EXTERNAL_OBJECT_DEFS", "BLOBFIELDS", "VERSIONS", "CONTENT_TYPES", "REMEDO_VISIBILITY",
      "USER_REMEDO_VISIBILITY", "REMEDO_COMMENTS", "PROPERTIES", "ANALYSIS_ACTIVATIONS", "CUSTOM_REMEDOS",
      "CUSTOM_REMEDO_FIELDS", "CUSTOM_REMEDO_RELEVANCE", "CUSTOM_REMEDO_ACTIONS", "CUSTOM_REMEDO_ACTION_SUCCESS",
      "CUSTOM_REMEDO_ACTION_SETTINGS", "CUSTOM_REMEDO_ACTION_SETTINGS_USER_GROUPS", "CUSTOM_BASELINES",
      "CUSTOM_BASELINE_FIELDS", "CUSTOM_BASELINE_RELEVANCE", "CUSTOM_BASELINE_COMPONENT_GROUPS",
      "CUSTOM_BASELINE_COMPONENTS", "CUSTOM_BASELINE_COMPONENT_ACTIONS", "CUSTOM_BASELINE_COMPONENT_ACTION_SUCCESS",
      "CUSTOM_BASELINE_ACTION_SETTINGS", "CUSTOM_BASELINE_ACTION_SETTINGS_USER_GROUPS", "CUSTOM_ANALYSES",
      "CUSTOM_ANALYSIS_FIELDS", "CUSTOM_ANALYSIS_RELEVANCE", "CUSTOM_ANALYSIS_PROPERTIES", "GROUPS",
      "EXTERNAL_REMEDOS", "EXTERNAL_REMEDO_FIELDS", "EXTERNAL_REMEDO_RELEVANCE", "EXTERNAL_REMEDO_ACTIONS",
      "EXTERNAL_REMEDO_ACTION_SUCCESS", "EXTERNAL_REMEDO_ACTION_SETTINGS",
      "EXTERNAL_REMEDO_ACTION_SETTINGS_USER_GROUPS", "EXTERNAL_ANALYSES", "EXTERNAL_ANALYSIS_FIELDS",
      "EXTERNAL_ANALYSIS_RELEVANCE", "EXTERNAL_ANALYSIS_PROPERTIES", "EXTERNAL_REMEDO_TRANSLATIONS",
      "EXTERNAL_REMEDO_ACTION_TRANSLATIONS", "EXTERNAL_ANALYSIS_TRANSLATIONS",
      "EXTERNAL_ANALYSIS_PROPERTY_TRANSLATIONS", "EXTERNAL_SITE_TRANSLATIONS", "LANG_IDS", "USERINFO", "ROLES",
      "ROLE_USER_ASSIGNMENTS", "ROLE_GROUP_ASSIGNMENTS", "ROLE_CUSTOM_SITE_ASSIGNMENTS",
      "ROLE_EXTERNAL_SITE_ASSIGNMENTS", "APPS", "APP_USERS", "APP_ROLES", "LDAP_SETTINGS", "LDAP_SERVERS",
      "SAML_SETTINGS", "SERVERDATA_SESSIONS", "DASHBOARDDATA", "NAMEDFILTERS", "VISUALIZATIONPRESETS", "DBINFO",
      "ADMINFIELDS", "REPLICATION_SERVERS", "REPLICATION_EDGE_WEIGHTS", "REPLICATION_EDGE_CONNECTIVITY",
      "REPLICATION_SEQUENCES", "REPLICATION_GRAPH_VIEW_SETTINGS", "REPLICATION_GRAPH_VIEW_NODES", "UPLOADS",
      "UPLOADS_AVAILABILITY", "UPLOAD_REFERENCES", "MAILBOX_FILES", "MAILBOX_COMPUTER_FILES", "MAILBOX_COMPUTERS",
      "CERTIFICATES", "COMPUTER_CERTIFICATES", "WEBUI_CERTIFICATES", "WEBUI_SITES", "WEBUI_DATA", "WEBUI_TABLES",
      "WEBUI_REQUEST_QUEUE", "DEPLOYMENT_METRICS", "AGGREGATEDBY",
  });
  std::multiset<std::string_view> names;
  for (const SchemaTable& table : SchemaTables()) {
    names.insert(table.name);
    EXPECT_EQ(table.schema, table.name == "WEBUI_REQUEST_QUEUE" ? "webui" : "dbo") << table.name;
  }
  EXPECT_EQ(names, expected);
}

TEST(DatabaseSchemaObjects, TheActionAndComputerTablesComeInTheirOrder) {
  std::vector<std::string_view> names;
  for (const SchemaTable& table : ActionTables()) names.push_back(table.name);
  for (const SchemaTable& table : ComputerTables()) names.push_back(table.name);
  EXPECT_EQ(names, ActionAndComputerTableNames);
}

TEST(DatabaseSchemaObjects, ScriptsBeginWithTheirPlaceholderAndKeyword) {
  const auto check = [](const DatabaseSchemaObject& row) {
    const std::string_view script = row.script;
    const std::size_t at = script.find(CreateOrAlterPlaceholder);
    ASSERT_NE(at, std::string_view::npos) << row.name;
    EXPECT_EQ(script.find(CreateOrAlterPlaceholder, at + 1), std::string_view::npos) << row.name;
    std::string rest(script);
    rest.erase(at, CreateOrAlterPlaceholder.size());
    EXPECT_EQ(rest.find_first_of("{}"), std::string::npos) << row.name;
    const std::string filled = FillPlaceholder(script, "create");
    const bool leadingLine = row.databaseKind == DatabaseKind::Relda && row.objectType == SchemaObjectType::Table;
    EXPECT_EQ(script.substr(0, at), leadingLine ? "\t\n" : "") << row.name;
    std::string expected = "create ";
    switch (row.objectType) {
      case SchemaObjectType::Table: expected += "TABLE "; break;
      case SchemaObjectType::View: expected += "VIEW "; break;
      case SchemaObjectType::Function: expected += "FUNCTION "; break;
      case SchemaObjectType::Procedure: expected += "PROCEDURE "; break;
      case SchemaObjectType::Trigger: expected += "TRIGGER "; break;
    }
    EXPECT_EQ(UpperCasedCopy(filled.substr(at, expected.size())), UpperCasedCopy(expected)) << row.name;
  };
  for (const DatabaseSchemaObject& row : DatabaseSchemaObjects()) check(row);
  for (const DatabaseSchemaObject& row : PostgreSQLSchemaObjects()) check(row);
}

TEST(DatabaseSchemaObjects, EachTwoKindTableStandsBeforeItsReldaTwinWithTheSameColumns) {
  const std::span<const DatabaseSchemaObject> rows = DatabaseSchemaObjects();
  std::map<std::string_view, std::string_view> postgreSQLScripts;
  for (const DatabaseSchemaObject& row : PostgreSQLSchemaObjects()) postgreSQLScripts[row.name] = row.script;
  std::set<std::string> seen;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const DatabaseSchemaObject& row = rows[i];
    EXPECT_TRUE(seen.insert(std::to_string(static_cast<int>(row.databaseKind)) + LowerCasedCopy(row.name)).second)
        << row.name;
    if (row.databaseKind != DatabaseKind::SQLServer) continue;
    ASSERT_LT(i + 1, rows.size()) << row.name;
    const DatabaseSchemaObject& twin = rows[i + 1];
    EXPECT_EQ(twin.databaseKind, DatabaseKind::Relda) << row.name;
    EXPECT_EQ(twin.name, row.name);
    EXPECT_EQ(ColumnNames(twin.script), ColumnNames(row.script)) << row.name;
    ASSERT_EQ(postgreSQLScripts.count(row.name), 1u) << row.name;
    EXPECT_EQ(ColumnNames(postgreSQLScripts[row.name]), ColumnNames(row.script)) << row.name;
  }
}

TEST(DatabaseSchemaObjects, ReldaScriptsCarryTheirTablespacesAndChangeStampTriggers) {
  for (const SchemaTable& table : SchemaTables()) {
    if (!(table.kinds & OnRelda)) continue;
    const std::string script = ReldaTableScript(table);
    const std::size_t statementEnd = script.find(";\n");
    const std::string create = script.substr(0, statementEnd);
    EXPECT_TRUE(create.ends_with(" LONG IN TSULOB")) << table.name;
    EXPECT_NE(create.find("\n) IN USERSPACE1 "), std::string::npos) << table.name;
    const bool stamped = table.HasRowVersion() && !table.reldaTriggersSeparate;
    const std::string insertTrigger =
        table.reldaInsertTrigger.empty() ? std::string(table.name) + "_t1" : std::string(table.reldaInsertTrigger);
    const std::string updateTrigger =
        table.reldaUpdateTrigger.empty() ? std::string(table.name) + "_t2" : std::string(table.reldaUpdateTrigger);
    EXPECT_EQ(script.find("CREATE TRIGGER " + insertTrigger + " NO CASCADE BEFORE INSERT ON ") != std::string::npos,
              stamped)
        << table.name;
    EXPECT_EQ(script.find("CREATE TRIGGER " + updateTrigger + " NO CASCADE BEFORE UPDATE ON ") != std::string::npos,
              stamped)
        << table.name;
    EXPECT_EQ(script.find("sp_indexoption"), std::string::npos) << table.name;
    EXPECT_EQ(script.find("FILLFACTOR"), std::string::npos) << table.name;
  }
}

TEST(DatabaseSchemaObjects, SiteLockTablesExistOnReldaOnly) {
  for (const SchemaTable& table : SchemaTables()) {
    if (!table.name.starts_with("SITELOCK_")) continue;
    EXPECT_EQ(table.kinds, OnRelda) << table.name;
  }
  for (const DatabaseSchemaObject& row : DatabaseSchemaObjects())
    if (row.name.starts_with("SITELOCK_")) {
      EXPECT_EQ(row.databaseKind, DatabaseKind::Relda);
    }
  for (const DatabaseSchemaObject& row : PostgreSQLSchemaObjects()) EXPECT_FALSE(row.name.starts_with("SITELOCK_"));
}

}  // namespace
