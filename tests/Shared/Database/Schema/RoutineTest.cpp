#include "tests/Shared/Database/Schema/RoutineTest.h"

#include "Shared/Database/ODBCColumnReading.h"
#include "Shared/Database/ODBCParameters.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Portable/Codecs/HexDecoder.h"
#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Codecs/HexEncoder.h"

#include <deque>
#include <set>
#include <sstream>
#include <string>

namespace {

// Where the driver reads a bound parameter from; stays in place until the
// statement has run.
struct BoundParameter {
  std::int32_t integer = 0;
  std::int64_t bigInteger = 0;
  std::string bytes;
  SQLLEN indicator = 0;
  SQLBindCharParameter<4000> text;
};

void Bind(ODBCStatement& statement, SQLUSMALLINT number, const RoutineParameter& parameter, BoundParameter& bound) {
  const SQLHSTMT handle = statement.GetHandle();
  if (std::holds_alternative<std::string>(parameter)) {
    bound.text.Bind(statement, number, UTF8Ref(std::get<std::string>(parameter)), false);
  } else if (std::holds_alternative<std::int32_t>(parameter)) {
    bound.integer = std::get<std::int32_t>(parameter);
    statement.CheckResult(SQLBindParameter(handle, number, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0,
                                           &bound.integer, 0, nullptr));
  } else if (std::holds_alternative<std::int64_t>(parameter)) {
    bound.bigInteger = std::get<std::int64_t>(parameter);
    statement.CheckResult(SQLBindParameter(handle, number, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0,
                                           &bound.bigInteger, 0, nullptr));
  } else if (std::holds_alternative<HexBytes>(parameter)) {
    bound.bytes = HexDecodeBytes(UTF8Ref(std::get<HexBytes>(parameter).hex));
    bound.indicator = static_cast<SQLLEN>(bound.bytes.size());
    statement.CheckResult(SQLBindParameter(handle, number, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_LONGVARBINARY,
                                           512, 0, bound.bytes.data(), bound.indicator, &bound.indicator));
  } else {
    bound.indicator = SQL_NULL_DATA;
    statement.CheckResult(SQLBindParameter(handle, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr, 0,
                                           &bound.indicator));
  }
}

std::string ReadColumn(ODBCStatement& statement, SQLUSMALLINT column) {
  SQLWCHAR name[128];
  SQLSMALLINT nameLength = 0;
  SQLSMALLINT type = 0;
  SQLULEN size = 0;
  SQLSMALLINT digits = 0;
  SQLSMALLINT nullable = 0;
  statement.CheckResult(SQLDescribeColW(statement.GetHandle(), column, name, 128, &nameLength, &type, &size, &digits,
                                        &nullable));
  if (type == SQL_BINARY || type == SQL_VARBINARY || type == SQL_LONGVARBINARY) {
    std::string bytes;
    if (statement.GetColumnInto(column, bytes) < 0) return "NULL";
    return HexEncodeBytes(ConstData(bytes));
  }
  std::u16string units;
  const std::int64_t length = ReadColumnInChunks(
      units,
      [&](void* buffer, SQLLEN bytes, SQLLEN* indicator) {
        return SQLGetData(statement.GetHandle(), column, SQL_C_WCHAR, buffer, bytes, indicator);
      },
      [&](SQLRETURN result) { statement.CheckResult(result); });
  if (length < 0) return "NULL";
  return ConvertUTF16ToUTF8(UStringRef<UTF16>(units)).ToStdString();
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

}  // namespace

HexBytes BytesOf(const std::string& text) { return HexBytes{HexEncodeBytes(ConstData(text))}; }

std::string RunRoutineStatement(DatabaseConnection& connection, const std::string& sql,
                                std::initializer_list<RoutineParameter> parameters) {
  ODBCStatement statement(connection.GetODBCConnection());
  std::deque<BoundParameter> bound(parameters.size());
  SQLUSMALLINT number = 0;
  for (const RoutineParameter& parameter : parameters) {
    Bind(statement, static_cast<SQLUSMALLINT>(number + 1), parameter, bound[number]);
    ++number;
  }
  statement.ExecuteDirect(UTF8Ref(sql));
  SQLSMALLINT columns = 0;
  SQLNumResultCols(statement.GetHandle(), &columns);
  std::string rows;
  while (columns > 0 && statement.Fetch()) {
    if (!rows.empty()) rows += "\n";
    for (SQLSMALLINT i = 1; i <= columns; ++i) {
      if (i > 1) rows += "|";
      rows += ReadColumn(statement, static_cast<SQLUSMALLINT>(i));
    }
  }
  return rows;
}

void RoutineTest::SetUp() {
  SchemaDatabaseTest::SetUp();
  connection_ = Connect();
}

void RoutineTest::SetServer(int serverID, const std::string& maxManyVersionHex, std::int32_t maxObjectID) {
  Run("DELETE FROM DBINFO");
  Rows("INSERT INTO DBINFO (Version, ServerID, MaxManyVersion, MaxObjectID, DatabaseEpoch) VALUES ('1', ?, ?, ?, "
       "localtimestamp + interval '1 day')",
       {static_cast<std::int32_t>(serverID), HexBytes{maxManyVersionHex}, maxObjectID});
}

void RoutineTest::Insert(const std::string& table, std::initializer_list<std::pair<std::string, std::string>> values) {
  std::string columns;
  std::string literals;
  std::set<std::string> given;
  for (const auto& [column, value] : values) {
    columns += (columns.empty() ? "" : ", ") + column;
    literals += (literals.empty() ? "" : ", ") + value;
    given.insert(LowerCasedCopy(column));
  }
  const std::string required = Rows(
      "SELECT column_name || ' ' || CASE WHEN data_type IN ('character varying', 'text', 'character') THEN '''''' "
      "WHEN data_type = 'bytea' THEN '''\\x''' WHEN data_type LIKE 'timestamp%' THEN 'localtimestamp' "
      "WHEN data_type = 'date' THEN 'current_date' WHEN data_type LIKE 'time%' THEN 'localtime' ELSE '0' END "
      "FROM information_schema.columns WHERE table_schema IN ('dbo', 'webui') AND table_name = lower(?) "
      "AND is_nullable = 'NO' AND column_default IS NULL AND is_identity = 'NO' ORDER BY ordinal_position",
      {table});
  for (const std::string& line : SplitLines(required)) {
    const std::size_t space = line.find(' ');
    if (given.count(line.substr(0, space)) != 0) continue;
    columns += (columns.empty() ? "" : ", ") + line.substr(0, space);
    literals += (literals.empty() ? "" : ", ") + line.substr(space + 1);
  }
  Run("INSERT INTO " + table + " (" + columns + ") VALUES (" + literals + ")");
}
