// The deployment metrics store: named JSON documents in DEPLOYMENT_METRICS, one
// row per tag. Writes enforce the 64-byte tag and the MaxSize setting, and
// store only documents that parse as JSON, since the JSON form of a row
// inserts its document unquoted.
#pragma once

#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class DatabaseConnection;
class JSONWriter;

struct DeploymentMetrics {
  AutoUString<UTF8> tag;  // at most DeploymentMetricsTagMaxBytes bytes
  DateTime lastChanged;
  std::string metrics;  // UTF-8 JSON text, kept as bytes
};

inline constexpr std::size_t DeploymentMetricsTagMaxBytes = 64;

// The upsert of one row, a text per database kind.
struct DeploymentMetricsUpsert {
  static constexpr std::string_view SQLServer =
      "merge into DEPLOYMENT_METRICS as M using ( values (?, ?, ?) ) as V( Tag, LastChanged, Metrics ) on M.Tag = "
      "V.Tag when matched then update set LastChanged = V.LastChanged, Metrics = V.Metrics when not matched then "
      "insert (   Tag,   LastChanged,   Metrics ) values ( V.Tag, V.LastChanged, V.Metrics );";
  static constexpr std::string_view Relda =
      "merge into DEPLOYMENT_METRICS as M using table (values (cast(? as VARCHAR(64)), cast(? as TIMESTAMP), cast(? "
      "as BLOB(2G)))) V(p_Tag, p_LastChanged, p_Metrics) on M.Tag = V.p_Tag when matched then update set "
      "LastChanged = V.p_LastChanged, Metrics = V.p_Metrics when not matched then insert (     Tag,     "
      "LastChanged,     Metrics ) values ( V.p_Tag, V.p_LastChanged, V.p_Metrics )";
  static constexpr std::string_view PostgreSQL =
      "insert into DEPLOYMENT_METRICS (Tag, LastChanged, Metrics) values (?, ?, ?) on conflict (Tag) do update set "
      "LastChanged = excluded.LastChanged, Metrics = excluded.Metrics";
};

// Raised by the reads and writes of a tag longer than 64 bytes, and by a write
// whose document is too large or is no JSON; nothing is read or written.
class DeploymentMetricsRefused : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};

// In the order the database returns them.
std::vector<DeploymentMetrics> GetAllDeploymentMetrics(DatabaseConnection& connection);
// Raises NothingReturnedFromQuery when no row has the tag.
DeploymentMetrics GetDeploymentMetrics(DatabaseConnection& connection, UTF8Ref tag);
// Inserts the row or replaces LastChanged and Metrics of the row of its tag.
void SetDeploymentMetrics(DatabaseConnection& connection, const DeploymentMetrics& record);

// The size limit in megabytes, at least 1: the client setting MaxSize of
// "Hestral Server"/"MetricsCollection", read anew at each call.
std::uint32_t GetMetricsMaxSizeMB();

// {"tag":...,"metrics":<the document as stored>,"lastChanged":"<FormatDateTime>"}
void WriteDeploymentMetricsJSON(JSONWriter& writer, const DeploymentMetrics& record);
