#include "Shared/Database/DeploymentMetrics.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCColumns.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCParameters.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/SQLTimestamp.h"
#include "Shared/Portable/Dates/DateFormatting.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/JSON/JSONParser.h"
#include "Shared/Portable/JSON/JSONWriter.h"
#include "Shared/Portable/JSON/ParseJSON.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/Settings/ConfigurationString.h"

namespace {

constexpr std::uint64_t BytesPerMegabyte = 1048576;

void CheckTag(UTF8Ref tag) {
  if (tag.Length() > DeploymentMetricsTagMaxBytes) throw DeploymentMetricsRefused("Tag must be less than 64 charaters.");
}

std::string_view UpsertText(DatabaseKind kind) {
  switch (kind) {
    case DatabaseKind::SQLServer: return DeploymentMetricsUpsert::SQLServer;
    case DatabaseKind::Relda: return DeploymentMetricsUpsert::Relda;
    case DatabaseKind::PostgreSQL: return DeploymentMetricsUpsert::PostgreSQL;
  }
  return DeploymentMetricsUpsert::SQLServer;
}

void BindTimestampColumn(ODBCStatement& statement, SQLUSMALLINT column, SQL_TIMESTAMP_STRUCT& value,
                         SQLLEN& indicator) {
  statement.CheckResult(
      SQLBindCol(statement.GetHandle(), column, SQL_C_TIMESTAMP, &value, sizeof value, &indicator));
}

}  // namespace

std::vector<DeploymentMetrics> GetAllDeploymentMetrics(DatabaseConnection& connection) {
  ODBCStatement statement(connection.GetODBCConnection());
  SQLTextColumn<64> tag;
  SQL_TIMESTAMP_STRUCT lastChanged = {};
  SQLLEN lastChangedIndicator = 0;
  tag.Bind(statement, 1);
  BindTimestampColumn(statement, 2, lastChanged, lastChangedIndicator);
  statement.ExecuteDirect(UTF8Ref("select Tag, LastChanged, Metrics from DEPLOYMENT_METRICS"));

  std::vector<DeploymentMetrics> rows;
  while (statement.Fetch()) {
    DeploymentMetrics row;
    statement.GetColumnInto(3, row.metrics);
    row.lastChanged = DateTimeFromSQLTimestamp(lastChanged);
    row.tag = tag.GetText();
    rows.push_back(std::move(row));
  }
  return rows;
}

DeploymentMetrics GetDeploymentMetrics(DatabaseConnection& connection, UTF8Ref tag) {
  CheckTag(tag);
  ODBCStatement statement(connection.GetODBCConnection());
  SQLBindCharParameter<64> tagParameter;
  tagParameter.Bind(statement, 1, tag, false);
  SQL_TIMESTAMP_STRUCT lastChanged = {};
  SQLLEN lastChangedIndicator = 0;
  BindTimestampColumn(statement, 1, lastChanged, lastChangedIndicator);
  statement.ExecuteDirect(UTF8Ref("select LastChanged, Metrics from DEPLOYMENT_METRICS where Tag = ?"));
  if (!statement.Fetch()) throw NothingReturnedFromQuery();

  DeploymentMetrics row;
  row.tag = AutoUString<UTF8>(tag);
  row.lastChanged = DateTimeFromSQLTimestamp(lastChanged);
  statement.GetColumnInto(2, row.metrics);
  return row;
}

void SetDeploymentMetrics(DatabaseConnection& connection, const DeploymentMetrics& record) {
  CheckTag(record.tag.Ref());
  const std::uint32_t maxSize = GetMetricsMaxSizeMB();
  if (record.metrics.size() > maxSize * BytesPerMegabyte) {
    throw DeploymentMetricsRefused(
        FormatUString("Metrics exceed {size} MB.", FormatUnsignedDecimalText(maxSize).Ref()).Ref());
  }
  try {
    ParseJSONText(UTF8Ref(record.metrics));
  } catch (const InvalidJSON&) {
    throw DeploymentMetricsRefused("Metrics must be a JSON text.");
  } catch (const JSONNestingTooDeep&) {
    throw DeploymentMetricsRefused("Metrics must be a JSON text.");
  }

  SQL_TIMESTAMP_STRUCT lastChanged = SQLTimestampFromDateTime(record.lastChanged);
  lastChanged.fraction = 0;

  ODBCStatement statement(connection.GetODBCConnection());
  SQLBindCharParameter<64> tag;
  tag.Bind(statement, 1, record.tag.Ref(), false);
  statement.CheckResult(SQLBindParameter(statement.GetHandle(), 2, SQL_PARAM_INPUT, SQL_C_TIMESTAMP, SQL_TIMESTAMP,
                                         19, 3, &lastChanged, 0, nullptr));
  SQLLEN metricsLength = static_cast<SQLLEN>(record.metrics.size());
  statement.CheckResult(SQLBindParameter(statement.GetHandle(), 3, SQL_PARAM_INPUT, SQL_C_BINARY,
                                         SQL_LONGVARBINARY, 0, 0, const_cast<char*>(record.metrics.data()), 0,
                                         &metricsLength));
  statement.ExecuteDirect(UTF8Ref(UpsertText(connection.GetDatabaseKind())));
}

std::uint32_t GetMetricsMaxSizeMB() {
  const ConfigurationString setting(ConfigurationScope::ClientSetting, UTF8Ref("Hestral Server"),
                                    UTF8Ref("MetricsCollection"), UTF8Ref("MaxSize"), UTF8Ref("1"));
  const std::uint32_t megabytes = ParseUnsigned32OrDefault(setting.Value(), 1);
  return megabytes == 0 ? 1 : megabytes;
}

void WriteDeploymentMetricsJSON(JSONWriter& writer, const DeploymentMetrics& record) {
  writer.StartObject();
  writer.Key(UTF8Ref("tag")).WriteString(record.tag.Ref());
  writer.Key(UTF8Ref("metrics")).WriteRaw(UTF8Ref(record.metrics));
  writer.Key(UTF8Ref("lastChanged")).WriteString(UTF8Ref(FormatDateTime(record.lastChanged).View()));
  writer.EndObject();
}
