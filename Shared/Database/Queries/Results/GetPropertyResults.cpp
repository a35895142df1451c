#include "Shared/Database/Queries/Results/GetPropertyResults.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/Interface/SequenceRange.h"
#include "Shared/Database/ODBCInputParameters.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/Queries/VisibleComputersTable.h"
#include "Shared/Database/Schema/FetchProcedures.h"
#include "Shared/Database/StatementText.h"
#include "Shared/Portable/Charsets/UTF16Transcoding.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"

#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>

namespace {

constexpr std::size_t ShortResultCharacters = 4000;

struct DeferredResult {
  std::int32_t siteID;
  std::int32_t analysisID;
  std::int32_t propertyID;
  std::int32_t computerID;
  std::int32_t resultsCount;
  bool isFailure;
  bool isPlural;
};

void BindIntegerColumn(ODBCStatement& statement, SQLUSMALLINT column, SQLINTEGER& value, SQLLEN& indicator) {
  statement.CheckResult(SQLBindCol(statement.GetHandle(), column, SQL_C_SLONG, &value, 0, &indicator));
}

void BindByteColumn(ODBCStatement& statement, SQLUSMALLINT column, SQLCHAR& value, SQLLEN& indicator) {
  statement.CheckResult(SQLBindCol(statement.GetHandle(), column, SQL_C_UTINYINT, &value, 0, &indicator));
}

void ReadDeferredResults(DatabaseKind kind, ODBCStatement& statement, const std::vector<DeferredResult>& deferred,
                         RowReceiver<PropertyResultRow>& receiver) {
  SQLINTEGER keys[4] = {};
  for (SQLUSMALLINT i = 0; i < 4; ++i) BindInputParameter(statement, i + 1, keys[i]);
  SQLINTEGER count = 0;
  SQLCHAR isFailure = 0;
  SQLCHAR isPlural = 0;
  SQLLEN indicators[3] = {};
  BindIntegerColumn(statement, 1, count, indicators[0]);
  BindByteColumn(statement, 2, isFailure, indicators[1]);
  BindByteColumn(statement, 3, isPlural, indicators[2]);

  for (const DeferredResult& entry : deferred) {
    keys[0] = entry.siteID;
    keys[1] = entry.analysisID;
    keys[2] = entry.propertyID;
    keys[3] = entry.computerID;
    statement.ExecuteDirect(UTF8Ref(StatementText<FetchLongQuestionResultCall>(kind)));
    if (statement.Fetch()) {
      PropertyResultRow row;
      row.siteID = entry.siteID;
      row.analysisID = entry.analysisID;
      row.propertyID = entry.propertyID;
      row.computerID = static_cast<ComputerID>(entry.computerID);
      row.resultsCount = count;
      row.isFailure = isFailure != 0;
      row.isPlural = isPlural != 0;
      row.resultsText = statement.GetStringColumn(4);
      receiver.Row(row);
      if (statement.Fetch()) throw UnexpectedResultsException();
    } else {
      LogRequirementFailure(__FILE__, __LINE__, "false");
    }
    statement.CloseCursor();
  }
}

// Runs the statement, already bound, through ReadPropertyResultRows.
void RunPropertyResultStatement(DatabaseKind kind, ODBCStatement& statement, std::string_view sql,
                                RowReceiver<PropertyResultRow>& receiver) {
  statement.ExecuteDirect(UTF8Ref(sql));
  ReadPropertyResultRows(kind, statement, receiver);
}

}  // namespace

UnexpectedResultsException::UnexpectedResultsException()
    : ODBCException(FormatDatabaseError(UTF8Ref("A database query unexpectedly returned too many results.")).Ref()) {}

void ReadPropertyResultRows(DatabaseKind kind, ODBCStatement& statement, RowReceiver<PropertyResultRow>& receiver) {
  SQLINTEGER numbers[5] = {};
  SQLCHAR isFailure = 0;
  SQLCHAR isPlural = 0;
  char16_t text[ShortResultCharacters + 1] = {};
  SQLLEN indicators[8] = {};
  for (SQLUSMALLINT i = 0; i < 5; ++i) BindIntegerColumn(statement, i + 1, numbers[i], indicators[i]);
  BindByteColumn(statement, 6, isFailure, indicators[5]);
  BindByteColumn(statement, 7, isPlural, indicators[6]);
  statement.CheckResult(SQLBindCol(statement.GetHandle(), 8, SQL_C_WCHAR, text, sizeof text, &indicators[7]));

  std::vector<DeferredResult> deferred;
  while (statement.Fetch()) {
    if (indicators[7] == SQL_NULL_DATA) {
      deferred.push_back({numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], isFailure != 0, isPlural != 0});
      continue;
    }
    // A text cut to the buffer reports its whole length, or none at all.
    const std::size_t bytes = indicators[7] < 0 ? ShortResultCharacters * 2
                                                : std::min<std::size_t>(indicators[7], ShortResultCharacters * 2);
    PropertyResultRow row;
    row.siteID = numbers[0];
    row.analysisID = numbers[1];
    row.propertyID = numbers[2];
    row.computerID = static_cast<ComputerID>(numbers[3]);
    row.resultsCount = numbers[4];
    row.isFailure = isFailure != 0;
    row.isPlural = isPlural != 0;
    row.resultsText = ConvertUTF16ToUTF8(UStringRef<UTF16>(text, text + bytes / 2));
    receiver.Row(row);
  }
  statement.CloseCursor();
  statement.UnbindColumns();
  if (!deferred.empty()) ReadDeferredResults(kind, statement, deferred, receiver);
}

void FetchPropertyResultsOfAnalysis(DatabaseConnection& connection, RowReceiver<PropertyResultRow>& receiver,
                                    std::int32_t siteID, std::int32_t analysisID) {
  const VisibleComputersTable visible(connection, 0);
  ODBCStatement statement(connection.GetODBCConnection());
  SQLINTEGER keys[2] = {siteID, analysisID};
  BindInputParameter(statement, 1, keys[0]);
  BindInputParameter(statement, 2, keys[1]);
  receiver.BeginRows();
  const DatabaseKind kind = connection.GetDatabaseKind();
  RunPropertyResultStatement(kind, statement, StatementText<FetchPropertyResultsOfAnalysisCall>(kind), receiver);
  receiver.EndRows();
}

void FetchPropertyResults(DatabaseConnection& connection, std::int32_t userID, RowReceiver<PropertyResultRow>& receiver,
                          const std::optional<PropertyResultSelector>& selector) {
  const VisibleComputersTable visible(connection, userID);
  if (!selector) return;
  const DatabaseKind kind = connection.GetDatabaseKind();
  ODBCStatement statement(connection.GetODBCConnection());
  SQLINTEGER keys[3] = {};
  std::string_view sql;
  if (const PropertyKey* property = std::get_if<PropertyKey>(&*selector)) {
    keys[0] = property->siteID;
    keys[1] = property->analysisID;
    keys[2] = property->propertyID;
    for (SQLUSMALLINT i = 0; i < 3; ++i) BindInputParameter(statement, i + 1, keys[i]);
    sql = StatementText<FetchPropertyResultsOfPropertyCall>(kind);
  } else {
    keys[0] = static_cast<SQLINTEGER>(std::get<ComputerID>(*selector));
    BindInputParameter(statement, 1, keys[0]);
    sql = StatementText<FetchPropertyResultsOfComputerCall>(kind);
  }
  receiver.BeginRows();
  RunPropertyResultStatement(kind, statement, sql, receiver);
  receiver.EndRows();
}

void FetchPropertyResultsOfComputers(DatabaseConnection& connection, std::int32_t userID,
                                     RowReceiver<ComputerID>& hiddenComputers,
                                     RowReceiver<PropertyResultRow>& results, const std::set<ComputerID>& computers) {
  const VisibleComputersTable visible(connection, userID);
  const DatabaseKind kind = connection.GetDatabaseKind();
  std::vector<ComputerID> hidden;
  results.BeginRows();
  for (const ComputerID computer : computers) {
    SQLINTEGER id = static_cast<SQLINTEGER>(computer);
    SQLINTEGER returned = 0;
    ODBCStatement statement(connection.GetODBCConnection());
    if (kind == DatabaseKind::PostgreSQL) {
      BindInputParameter(statement, 1, id);
      RunPropertyResultStatement(kind, statement, StatementText<FetchPropertyResultsOfComputerReturningCall>(kind),
                                 results);
      ODBCStatement visibility(connection.GetODBCConnection());
      BindInputParameter(visibility, 1, id);
      SQLLEN indicator = 0;
      BindIntegerColumn(visibility, 1, returned, indicator);
      visibility.ExecuteDirect(UTF8Ref(PostgreSQLComputerVisibleReturnValue));
      if (!visibility.Fetch()) throw NothingReturnedFromQuery();
    } else {
      SQLLEN returnedIndicator = 0;
      statement.CheckResult(SQLBindParameter(statement.GetHandle(), 1, SQL_PARAM_OUTPUT, SQL_C_SLONG, SQL_INTEGER, 0,
                                             0, &returned, 0, &returnedIndicator));
      BindInputParameter(statement, 2, id);
      RunPropertyResultStatement(kind, statement, StatementText<FetchPropertyResultsOfComputerReturningCall>(kind),
                                 results);
    }
    if (returned == 0) hidden.push_back(computer);
  }
  results.EndRows();
  hiddenComputers.BeginRows();
  for (const ComputerID computer : hidden) hiddenComputers.Row(computer);
  hiddenComputers.EndRows();
}

void FetchPropertyResultsOfPropertyAndComputers(DatabaseConnection& connection,
                                                RowReceiver<PropertyResultRow>& receiver, const PropertyKey& property,
                                                const std::set<ComputerID>& computers) {
  const DatabaseKind kind = connection.GetDatabaseKind();
  ODBCStatement statement(connection.GetODBCConnection());
  SQLINTEGER keys[4] = {};
  receiver.BeginRows();
  for (const ComputerID computer : computers) {
    // Bound again each time: a deferred long result rebinds them.
    keys[0] = property.siteID;
    keys[1] = property.analysisID;
    keys[2] = property.propertyID;
    keys[3] = static_cast<SQLINTEGER>(computer);
    for (SQLUSMALLINT i = 0; i < 4; ++i) BindInputParameter(statement, i + 1, keys[i]);
    RunPropertyResultStatement(kind, statement, StatementText<FetchPropertyResultsOfPropertyAndComputerCall>(kind),
                               receiver);
  }
  receiver.EndRows();
}

void FetchPropertyResultsChanges(DatabaseConnection& connection, std::int32_t userID,
                                 RowReceiver<ComputerID>& computers, RowReceiver<PropertyResultRow>& results,
                                 const SequenceRange& range, const std::vector<PropertyResultSelector>& selectors) {
  const VisibleComputersTable visible(connection, userID);
  const PropertyResultSelectorTables selectorTables(connection, selectors);
  const DatabaseKind kind = connection.GetDatabaseKind();
  ODBCStatement statement(connection.GetODBCConnection());
  std::uint64_t bounds[2] = {range.lower == 0 ? 0 : range.lower + 1, range.upper};
  for (SQLUSMALLINT i = 0; i < 2; ++i) {
    statement.CheckResult(SQLBindParameter(statement.GetHandle(), i + 1, SQL_PARAM_INPUT, SQL_C_UBIGINT, SQL_BIGINT, 0,
                                           0, &bounds[i], 0, nullptr));
  }
  results.BeginRows();
  RunPropertyResultStatement(kind, statement, StatementText<FetchPropertyResultsChangesCall>(kind), results);
  results.EndRows();
  FetchVisibleComputerIDs(connection, computers);
}
