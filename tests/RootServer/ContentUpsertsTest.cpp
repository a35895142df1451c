#include "RootServer/ContentUpserts.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCStatement.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct UpsertTexts {
  std::string_view name;
  std::string_view sqlServer;
  std::string_view relda;
  std::string_view postgreSQL;
};

template <class Statement>
UpsertTexts Texts(std::string_view name) {
  return {name, Statement::SQLServer, Statement::Relda, Statement::PostgreSQL};
}

const std::vector<UpsertTexts>& AllUpserts() {
  static const std::vector<UpsertTexts> all = {
      Texts<ComputerGroupsUpsert>("ComputerGroups"),
      Texts<CustomRemedosUpsert>("CustomRemedos"),
      Texts<CustomRemedoRelevanceUpsert>("CustomRemedoRelevance"),
      Texts<CustomRemedoFieldsUpsert>("CustomRemedoFields"),
      Texts<CustomRemedoActionsUpsert>("CustomRemedoActions"),
      Texts<CustomRemedoActionSuccessUpsert>("CustomRemedoActionSuccess"),
      Texts<CustomRemedoActionSettingsUpsert>("CustomRemedoActionSettings"),
      Texts<CustomRemedoActionSettingsUserGroupsUpsert>("CustomRemedoActionSettingsUserGroups"),
      Texts<CustomBaselinesUpsert>("CustomBaselines"),
      Texts<CustomBaselineRelevanceUpsert>("CustomBaselineRelevance"),
      Texts<CustomBaselineFieldsUpsert>("CustomBaselineFields"),
      Texts<CustomBaselineActionSettingsUpsert>("CustomBaselineActionSettings"),
      Texts<CustomBaselineActionSettingsUserGroupsUpsert>("CustomBaselineActionSettingsUserGroups"),
      Texts<CustomBaselineComponentGroupsUpsert>("CustomBaselineComponentGroups"),
      Texts<CustomBaselineComponentsUpsert>("CustomBaselineComponents"),
      Texts<CustomBaselineComponentActionsUpsert>("CustomBaselineComponentActions"),
      Texts<CustomBaselineComponentActionSuccessUpsert>("CustomBaselineComponentActionSuccess"),
      Texts<CustomAnalysesUpsert>("CustomAnalyses"),
      Texts<CustomAnalysisPropertiesUpsert>("CustomAnalysisProperties"),
      Texts<CustomAnalysisRelevanceUpsert>("CustomAnalysisRelevance"),
      Texts<CustomAnalysisFieldsUpsert>("CustomAnalysisFields"),
      Texts<GroupsUpsert>("Groups"),
      Texts<AnalysisActivationsUpsert>("AnalysisActivations"),
      Texts<PropertiesUpsert>("Properties"),
  };
  return all;
}

std::string Lower(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return result;
}

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    parts.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + separator.size();
  }
}

// Reads a statement from left to right: each Until takes the text up to the
// next occurrence of a marker and steps past the marker; a missing marker
// fails the test and leaves the rest empty.
class Reader {
public:
  explicit Reader(std::string_view text) : rest_(text) {}
  void Skip(std::string_view marker) {
    if (!rest_.starts_with(marker)) {
      ADD_FAILURE() << "expected \"" << marker << "\" at \"" << rest_.substr(0, 60) << "\"";
      rest_ = {};
      return;
    }
    rest_.remove_prefix(marker.size());
  }
  std::string Until(std::string_view marker) {
    const std::size_t at = rest_.find(marker);
    if (at == std::string_view::npos) {
      ADD_FAILURE() << "missing \"" << marker << "\"";
      rest_ = {};
      return {};
    }
    std::string part(rest_.substr(0, at));
    rest_.remove_prefix(at + marker.size());
    return part;
  }
  std::string Rest() {
    std::string rest(rest_);
    rest_ = {};
    return rest;
  }
  bool AtEnd() const noexcept { return rest_.empty(); }

private:
  std::string_view rest_;
};

// What an upsert does, read back from one of its texts. Column names keep
// their case; the SQL Server source columns are compared in lower case.
struct UpsertShape {
  std::string table;
  std::string alias;
  std::vector<std::string> bound;  // the source columns, in binding order
  std::vector<std::string> keys;
  std::vector<std::string> updated;
  std::vector<std::string> inserted;
  std::size_t markers = 0;
};

std::string Strip(const std::string& text, std::string_view prefix) {
  if (!std::string_view(text).starts_with(prefix)) {
    ADD_FAILURE() << "\"" << text << "\" does not begin with \"" << prefix << "\"";
    return text;
  }
  return text.substr(prefix.size());
}

UpsertShape ReadSQLServer(std::string_view text) {
  UpsertShape shape;
  Reader reader(text);
  reader.Skip("merge into ");
  shape.table = reader.Until(" as ");
  shape.alias = reader.Until(" using (values(");
  const std::vector<std::string> markers = Split(reader.Until(")) as v("), ",");
  shape.markers = markers.size();
  for (const std::string& marker : markers) EXPECT_EQ(marker, "?");
  shape.bound = Split(reader.Until(") on "), ",");
  const std::vector<std::string> conditions = Split(reader.Until(" when matched then update set "), " and ");
  for (std::size_t i = 0; i < conditions.size(); ++i) {
    const std::vector<std::string> sides = Split(conditions[i], i == 0 ? "=" : " = ");
    EXPECT_EQ(sides.size(), 2u) << conditions[i];
    if (sides.size() != 2) continue;
    shape.keys.push_back(Strip(sides[0], shape.alias + "."));
    EXPECT_EQ(sides[1], "v." + Lower(shape.keys.back()));
  }
  for (const std::string& assignment : Split(reader.Until(" when not matched then insert ("), ", ")) {
    const std::vector<std::string> sides = Split(assignment, " = ");
    EXPECT_EQ(sides.size(), 2u) << assignment;
    if (sides.size() != 2) continue;
    shape.updated.push_back(sides[0]);
    EXPECT_EQ(sides[1], "v." + Lower(sides[0]));
  }
  for (const std::string& column : Split(reader.Until(") values ("), ",")) shape.inserted.push_back(Strip(column, "  "));
  const std::vector<std::string> values = Split(reader.Until(");"), ",");
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(values.size(), shape.inserted.size());
  for (std::size_t i = 0; i < values.size() && i < shape.inserted.size(); ++i)
    EXPECT_EQ(values[i], "v." + Lower(shape.inserted[i]));
  return shape;
}

UpsertShape ReadRelda(std::string_view text, std::vector<std::string>& castTypes) {
  UpsertShape shape;
  Reader reader(text);
  reader.Skip("merge into ");
  shape.table = reader.Until(" as ");
  shape.alias = reader.Until(" using table( values( ");
  for (const std::string& cast : Split(reader.Until(" ) ) v( "), ", ")) {
    const std::string inner = Strip(cast, "cast( ? as ");
    EXPECT_TRUE(inner.ends_with(" )")) << cast;
    castTypes.push_back(inner.substr(0, inner.size() - 2));
  }
  shape.markers = castTypes.size();
  for (const std::string& column : Split(reader.Until(" ) on "), ", ")) shape.bound.push_back(Strip(column, "p_"));
  for (const std::string& condition : Split(reader.Until(" when matched then update set "), " and ")) {
    const std::vector<std::string> sides = Split(condition, " = ");
    EXPECT_EQ(sides.size(), 2u) << condition;
    if (sides.size() != 2) continue;
    shape.keys.push_back(Strip(sides[0], shape.alias + "."));
    EXPECT_EQ(sides[1], "v.p_" + shape.keys.back());
  }
  const std::string update = reader.Until(" when not matched then insert ( ");
  if (update.starts_with("( ")) {
    const std::vector<std::string> sides = Split(update, " )=( ");
    EXPECT_EQ(sides.size(), 2u) << update;
    shape.updated = Split(Strip(sides.at(0), "( "), ", ");
    const std::vector<std::string> values = Split(sides.at(1).substr(0, sides.at(1).size() - 2), ", ");
    EXPECT_TRUE(sides.at(1).ends_with(" )"));
    EXPECT_GT(shape.updated.size(), 1u) << "a single column is set without parentheses";
    EXPECT_EQ(values.size(), shape.updated.size());
    for (std::size_t i = 0; i < values.size() && i < shape.updated.size(); ++i)
      EXPECT_EQ(values[i], "p_" + shape.updated[i]);
  } else {
    const std::vector<std::string> sides = Split(update, " = ");
    EXPECT_EQ(sides.size(), 2u) << update;
    shape.updated.push_back(sides.at(0));
    EXPECT_EQ(sides.at(1), "p_" + sides.at(0));
  }
  shape.inserted = Split(reader.Until(" ) values ( "), ", ");
  const std::vector<std::string> values = Split(reader.Until(" );"), ", ");
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(values.size(), shape.inserted.size());
  for (std::size_t i = 0; i < values.size() && i < shape.inserted.size(); ++i)
    EXPECT_EQ(values[i], "p_" + shape.inserted[i]);
  return shape;
}

UpsertShape ReadPostgreSQL(std::string_view text) {
  UpsertShape shape;
  Reader reader(text);
  reader.Skip("INSERT INTO ");
  shape.table = reader.Until(" ( ");
  shape.bound = Split(reader.Until(" ) VALUES ( "), ", ");
  const std::vector<std::string> markers = Split(reader.Until(" ) ON CONFLICT ( "), ", ");
  shape.markers = markers.size();
  for (const std::string& marker : markers) EXPECT_EQ(marker, "?");
  shape.keys = Split(reader.Until(" ) DO "), ", ");
  const std::string action = reader.Rest();
  if (action != "NOTHING") {
    for (const std::string& assignment : Split(Strip(action, "UPDATE SET "), ", ")) {
      const std::vector<std::string> sides = Split(assignment, " = ");
      EXPECT_EQ(sides.size(), 2u) << assignment;
      shape.updated.push_back(sides.at(0));
      EXPECT_EQ(sides.at(1), "EXCLUDED." + sides.at(0));
    }
  }
  shape.inserted = shape.bound;
  return shape;
}

std::vector<std::string> Without(const std::vector<std::string>& columns, const std::vector<std::string>& removed) {
  std::vector<std::string> rest;
  for (const std::string& column : columns)
    if (std::find(removed.begin(), removed.end(), column) == removed.end()) rest.push_back(column);
  return rest;
}

std::vector<std::string> Sorted(std::vector<std::string> columns) {
  std::sort(columns.begin(), columns.end());
  return columns;
}

// The three forms of every upsert describe one statement: the same table,
// source columns in the same binding order, match columns, updated columns and
// inserted columns, the insert naming every bound column exactly once.
TEST(ContentUpsertsTest, AllFormsOfEachUpsertAgree) {
  for (const UpsertTexts& texts : AllUpserts()) {
    SCOPED_TRACE(texts.name);
    const UpsertShape sqlServer = ReadSQLServer(texts.sqlServer);
    std::vector<std::string> castTypes;
    const UpsertShape relda = ReadRelda(texts.relda, castTypes);
    const UpsertShape postgreSQL = ReadPostgreSQL(texts.postgreSQL);

    EXPECT_EQ(relda.table, sqlServer.table);
    EXPECT_EQ(postgreSQL.table, sqlServer.table);
    EXPECT_EQ(relda.alias, sqlServer.alias);
    EXPECT_EQ(sqlServer.markers, sqlServer.bound.size());
    EXPECT_EQ(relda.markers, relda.bound.size());
    EXPECT_EQ(postgreSQL.markers, postgreSQL.bound.size());

    std::vector<std::string> reldaLower;
    for (const std::string& column : relda.bound) reldaLower.push_back(Lower(column));
    EXPECT_EQ(sqlServer.bound, reldaLower);
    EXPECT_EQ(postgreSQL.bound, relda.bound);

    EXPECT_EQ(sqlServer.keys, relda.keys);
    EXPECT_EQ(postgreSQL.keys, relda.keys);
    EXPECT_EQ(sqlServer.updated, relda.updated);
    EXPECT_EQ(postgreSQL.updated, Without(relda.updated, relda.keys));
    EXPECT_EQ(sqlServer.inserted, relda.inserted);
    EXPECT_EQ(Sorted(relda.inserted), Sorted(relda.bound));
    EXPECT_EQ(std::set<std::string>(relda.bound.begin(), relda.bound.end()).size(), relda.bound.size());

    // Custom content casts its long texts as "clob(2g)", in lower case.
    for (const std::string& type : castTypes) EXPECT_NE(type, "clob(2G)");
  }
}

TEST(ContentUpsertsTest, ComputerGroupsTextsAreExact) {
  EXPECT_EQ(ComputerGroupsUpsert::SQLServer,
            "merge into COMPUTER_GROUPS as cg using (values(?,?,?,?,?)) as v(computerid,siteid,contentid,version,"
            "ismember) on cg.ComputerID=v.computerid and cg.SiteID = v.siteid and cg.ContentID = v.contentid when "
            "matched then update set Version = v.version, IsMember = v.ismember when not matched then insert (  "
            "ComputerID,  SiteID,  ContentID,  Version,  IsMember) values (v.computerid,v.siteid,v.contentid,"
            "v.version,v.ismember);");
  EXPECT_EQ(ComputerGroupsUpsert::Relda,
            "merge into COMPUTER_GROUPS as cg using table( values( cast( ? as integer ), cast( ? as bigint ), cast( "
            "? as integer ), cast( ? as varchar(512) ), cast( ? as smallint ) ) ) v( p_ComputerID, p_SiteID, "
            "p_ContentID, p_Version, p_IsMember ) on cg.ComputerID = v.p_ComputerID and cg.SiteID = v.p_SiteID and "
            "cg.ContentID = v.p_ContentID when matched then update set ( Version, IsMember )=( p_Version, "
            "p_IsMember ) when not matched then insert ( ComputerID, SiteID, ContentID, Version, IsMember ) values ( "
            "p_ComputerID, p_SiteID, p_ContentID, p_Version, p_IsMember );");
}

// The action-settings upserts bind TimeZone among the locks' neighbours but
// insert it after PostActionDeadlineIntervalMinutes.
TEST(ContentUpsertsTest, ActionSettingsInsertTimeZoneAfterThePostActionDeadline) {
  for (const std::string_view text : {CustomRemedoActionSettingsUpsert::Relda, CustomBaselineActionSettingsUpsert::Relda}) {
    std::vector<std::string> castTypes;
    const UpsertShape shape = ReadRelda(text, castTypes);
    const auto bound = std::find(shape.bound.begin(), shape.bound.end(), "TimeZone");
    ASSERT_NE(bound, shape.bound.end());
    EXPECT_EQ(*(bound - 1), "OfferDescriptionLocked");
    const auto inserted = std::find(shape.inserted.begin(), shape.inserted.end(), "TimeZone");
    ASSERT_NE(inserted, shape.inserted.end());
    EXPECT_EQ(*(inserted - 1), "PostActionDeadlineIntervalMinutes");
    EXPECT_EQ(*(inserted + 1), "StartOffsetSeconds");
    EXPECT_EQ(shape.bound.back(), "PreActionDeadlineOffsetSeconds");
  }
}

// Parameters of one execution, each bound by the type of its column; the
// values stay where they are until the holder goes.
class ParameterValues {
public:
  void Add(ODBCStatement& statement, const std::string& dataType, std::int64_t number, const std::string& text) {
    const auto parameter = static_cast<SQLUSMALLINT>(++count_);
    SQLLEN& indicator = indicators_.emplace_back(0);
    SQLRETURN result = SQL_SUCCESS;
    if (dataType == "integer" || dataType == "smallint" || dataType == "bigint") {
      std::int64_t& value = numbers_.emplace_back(number);
      result = SQLBindParameter(statement.GetHandle(), parameter, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0,
                                &value, 0, &indicator);
    } else if (dataType == "character varying" || dataType == "text" || dataType == "bytea") {
      std::string& value = texts_.emplace_back(text);
      indicator = static_cast<SQLLEN>(value.size());
      const bool binary = dataType == "bytea";
      result = SQLBindParameter(statement.GetHandle(), parameter, SQL_PARAM_INPUT, binary ? SQL_C_BINARY : SQL_C_CHAR,
                                binary ? SQL_VARBINARY : SQL_VARCHAR, std::max<SQLULEN>(value.size(), 1), 0,
                                value.data(), indicator, &indicator);
    } else if (dataType == "timestamp without time zone") {
      SQL_TIMESTAMP_STRUCT& value = timestamps_.emplace_back();
      value = {2026, 1, static_cast<SQLUSMALLINT>(1 + number % 28), 10, static_cast<SQLUSMALLINT>(number % 60), 0, 0};
      result = SQLBindParameter(statement.GetHandle(), parameter, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP,
                                SQL_TYPE_TIMESTAMP, 19, 0, &value, 0, &indicator);
    } else if (dataType == "date") {
      SQL_DATE_STRUCT& value = dates_.emplace_back();
      value = {2026, 2, static_cast<SQLUSMALLINT>(1 + number % 28)};
      result = SQLBindParameter(statement.GetHandle(), parameter, SQL_PARAM_INPUT, SQL_C_TYPE_DATE, SQL_TYPE_DATE, 10,
                                0, &value, 0, &indicator);
    } else if (dataType == "time without time zone") {
      SQL_TIME_STRUCT& value = times_.emplace_back();
      value = {static_cast<SQLUSMALLINT>(number % 24), static_cast<SQLUSMALLINT>(number % 60), 0};
      result = SQLBindParameter(statement.GetHandle(), parameter, SQL_PARAM_INPUT, SQL_C_TYPE_TIME, SQL_TYPE_TIME, 8,
                                0, &value, 0, &indicator);
    } else {
      ADD_FAILURE() << "no value for a column of type " << dataType;
    }
    statement.CheckResult(result);
  }

private:
  int count_ = 0;
  std::deque<SQLLEN> indicators_;
  std::deque<std::int64_t> numbers_;
  std::deque<std::string> texts_;
  std::deque<SQL_TIMESTAMP_STRUCT> timestamps_;
  std::deque<SQL_DATE_STRUCT> dates_;
  std::deque<SQL_TIME_STRUCT> times_;
};

class ContentUpsertsOnPostgreSQLTest : public SchemaDatabaseTest {
protected:
  void SetUp() override {
    SchemaDatabaseTest::SetUp();
    connection_ = Connect();
  }

  std::vector<std::vector<std::string>> Rows(const std::string& sql) {
    ODBCStatement statement(connection_->GetODBCConnection());
    statement.ExecuteDirect(UTF8Ref(sql));
    SQLSMALLINT columns = 0;
    statement.CheckResult(SQLNumResultCols(statement.GetHandle(), &columns));
    std::vector<std::vector<std::string>> rows;
    while (statement.Fetch()) {
      std::vector<std::string>& row = rows.emplace_back();
      for (SQLSMALLINT column = 1; column <= columns; ++column)
        row.emplace_back(statement.GetStringColumn(static_cast<SQLUSMALLINT>(column)).View());
    }
    return rows;
  }

  // The data type of each column of the table, by lower-case name.
  std::map<std::string, std::string> ColumnTypes(const std::string& table) {
    std::map<std::string, std::string> types;
    for (const auto& row : Rows("SELECT column_name, data_type FROM information_schema.columns WHERE table_name = '" +
                                Lower(table) + "'"))
      types[row[0]] = row[1];
    return types;
  }

  // Runs the statement with values made from the seed; key columns take the
  // same values whatever the seed.
  void Run(std::string_view sql, const UpsertShape& shape, const std::map<std::string, std::string>& types, int seed) {
    ODBCStatement statement(connection_->GetODBCConnection());
    ParameterValues values;
    for (std::size_t i = 0; i < shape.bound.size(); ++i) {
      const std::string& column = shape.bound[i];
      const bool key = std::find(shape.keys.begin(), shape.keys.end(), column) != shape.keys.end();
      const int effective = key ? 0 : seed;
      const auto type = types.find(Lower(column));
      ASSERT_NE(type, types.end()) << column;
      values.Add(statement, type->second, effective * 100 + static_cast<std::int64_t>(i) + 1,
                 column + "-" + std::to_string(effective));
    }
    statement.ExecuteDirect(UTF8Ref(sql));
  }

  std::vector<std::vector<std::string>> Snapshot(const UpsertShape& shape) {
    std::string select = "SELECT ";
    for (std::size_t i = 0; i < shape.bound.size(); ++i) select += (i ? ", " : "") + shape.bound[i] + "::text";
    return Rows(select + " FROM " + shape.table);
  }

  std::unique_ptr<DatabaseConnection> connection_;
};

// Each upsert inserts a new row; run again for the same key it changes the
// columns it updates and keeps the others (a creator, a creation time), and
// still holds one row.
TEST_F(ContentUpsertsOnPostgreSQLTest, EachUpsertInsertsThenUpdatesOnlyItsColumns) {
  for (const UpsertTexts& texts : AllUpserts()) {
    SCOPED_TRACE(texts.name);
    const std::string_view sql = texts.postgreSQL;
    const UpsertShape shape = ReadSQLServer(texts.sqlServer);
    std::vector<std::string> castTypes;
    const UpsertShape named = ReadRelda(texts.relda, castTypes);
    const std::map<std::string, std::string> types = ColumnTypes(named.table);

    Run(sql, named, types, 1);
    const auto first = Snapshot(named);
    Run(sql, named, types, 2);
    const auto updated = Snapshot(named);
    Rows("DELETE FROM " + named.table + " RETURNING 1");
    Run(sql, named, types, 2);
    const auto second = Snapshot(named);

    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(updated.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    for (std::size_t i = 0; i < named.bound.size(); ++i) {
      const std::string& column = named.bound[i];
      SCOPED_TRACE(column);
      const bool key = std::find(named.keys.begin(), named.keys.end(), column) != named.keys.end();
      if (key) {
        EXPECT_EQ(first[0][i], second[0][i]);
        continue;
      }
      ASSERT_NE(first[0][i], second[0][i]);
      const bool isUpdated = std::find(shape.updated.begin(), shape.updated.end(), column) != shape.updated.end();
      EXPECT_EQ(updated[0][i], isUpdated ? second[0][i] : first[0][i]);
    }
  }
}

}  // namespace
