#include "RootServer/CountDeploymentMetricsCollectors.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCStatement.h"

#include <sql.h>
#include <sqlext.h>

SelectCountDeploymentMetricsCollector::SelectCountDeploymentMetricsCollector(UTF8Ref name, UTF8Ref table,
                                                                             UTF8Ref condition, UTF8Ref subtrahend)
    : DeploymentMetricsCollector(name, TransactionMode::ReadUncommitted),
      table_(table),
      condition_(condition),
      subtrahend_(subtrahend) {}

std::string SelectCountDeploymentMetricsCollector::BuildSelectCountStatement() const {
  const std::string table = table_.ToStdString();
  std::string statement = subtrahend_.Empty() ? "select count (*) from " + table
                                              : "select (count (*) - (" + subtrahend_.ToStdString() + ")) from " + table;
  if (!condition_.Empty()) statement += " where " + condition_.ToStdString();
  return statement;
}

void SelectCountDeploymentMetricsCollector::Collect(DatabaseConnection& connection,
                                                    DeploymentMetricsResults& results) {
  ODBCStatement statement(connection.GetODBCConnection());
  SQLINTEGER count = 0;
  SQLLEN indicator = 0;
  statement.CheckResult(SQLBindCol(statement.GetHandle(), 1, SQL_C_SLONG, &count, sizeof count, &indicator));
  statement.ExecuteDirect(UTF8Ref(BuildSelectCountStatement()));
  if (!statement.Fetch() || indicator == SQL_NULL_DATA) count = 0;
  Report(results, count);
}

void SelectCountDeploymentMetricsCollector::Report(DeploymentMetricsResults& results, std::int32_t count) {
  results.texts[Name().ToStdString()] = std::to_string(count < 0 ? 0 : count);
}

void BooleanCountDeploymentMetricsCollector<BooleanCountCondition::GreaterThan>::Report(
    DeploymentMetricsResults& results, std::int32_t count) {
  results.texts[Name().ToStdString()] = static_cast<std::uint32_t>(count) > threshold_ ? "true" : "false";
}
