#include "RootServer/DeploymentMetricsCollectorTask.h"

#include "RootServer/ComponentsDeploymentMetricsCollector.h"
#include "RootServer/CountDeploymentMetricsCollectors.h"
#include "RootServer/DbVerDeploymentMetricsCollector.h"
#include "RootServer/ExternalSitesDeploymentMetricsCollector.h"
#include "RootServer/GatherStateDeploymentMetricsCollector.h"
#include "RootServer/RelayTreeDeploymentMetricsCollector.h"
#include "Shared/Database/AdminFields.h"
#include "Shared/Database/DeploymentMetrics.h"
#include "Shared/Portable/Dates/DateFormatting.h"
#include "Shared/Portable/Grammar/TimeParsing.h"
#include "Shared/Portable/JSON/JSONWriter.h"
#include "Shared/Portable/Logging/LogCurrentException.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/Platform/Event.h"
#include "Shared/Portable/Settings/ConfigurationString.h"
#include "Shared/Portable/Text/UStringBuilder.h"

#include <algorithm>
#include <exception>
#include <string_view>

namespace {

constexpr std::int64_t SecondsPerDay = 86400;
constexpr std::int64_t MicrosecondsPerSecond = 1000000;
constexpr std::uint32_t ScheduleToleranceSeconds = 60;
constexpr std::int64_t ScheduleCheckSeconds = 60;
// After a failed collection by period, so that a lasting fault (a table an
// old schema lacks) does not repeat the collection without rest.
constexpr std::int64_t RetryAfterFailureSeconds = 3600;
constexpr std::uint32_t DefaultPeriodDays = 7;
constexpr std::uint32_t MaximumPeriodDays = 60;

struct CountMetric {
  std::string_view name;
  std::string_view table;
  std::string_view condition;
  std::string_view subtrahend;
};

constexpr CountMetric CountMetrics[] = {
    {"number_of_operators", "USERINFO", "IsDeleted = 0", ""},
    {"number_of_endpoints", "COMPUTERS", "IsDeleted = 0", ""},
    {"number_of_sites", "SITES", "IsDeleted = 0", ""},
    {"number_of_webuis", "WEBUI_CERTIFICATES", "IsRevoked = 0", ""},
    {"number_of_actions", "ACTION_DEFS", "", ""},
    {"number_of_servers", "REPLICATION_SERVERS", "IsDeleted = 0", ""},
    {"number_of_relays", "COMPUTERS", "IsDeleted = 0 and IsRelay = 1",
     "select count (*) from REPLICATION_SERVERS where IsDeleted = 0"},
};

struct BooleanMetric {
  std::string_view name;
  std::string_view table;
  std::string_view condition;
  std::uint32_t threshold;
};

constexpr BooleanMetric BooleanMetrics[] = {
    {"has_ldap", "LDAP_SETTINGS", "IsDeleted = 0", 0},
    {"saml_enabled", "SAML_SETTINGS", "IsDisabled = 0", 0},
    {"dsa_in_use", "REPLICATION_SERVERS", "IsDeleted = 0", 1},
};

void WriteLastRun(DatabaseConnection& connection, const DateTime& time) {
  SetAdminField(connection, DeplMetricsCollectorLastRunFieldID, UTF8Ref(FormatDateTime(time).View()));
}

}  // namespace

void LoadDeploymentMetricsLastRun(DeploymentMetricsTimes& times, DatabaseConnection& connection) {
  try {
    const AutoUString<UTF8> text = GetAdminField(connection, DeplMetricsCollectorLastRunFieldID);
    times.lastCollection = ParseDateTime(text.Ref());
    WriteLastRun(connection, times.lastCollection);
  } catch (...) {
    times.lastCollection = times.setUp;
    WriteLastRun(connection, times.lastCollection);
  }
}

std::int32_t GetMetricsCollectionPeriod() {
  const ConfigurationString setting(ConfigurationScope::ClientSetting, UTF8Ref("Hestral Server"),
                                    UTF8Ref("MetricsCollection"), UTF8Ref("Period"), UTF8Ref("7"));
  const std::uint32_t days = ParseUnsigned32OrDefault(setting.Value(), DefaultPeriodDays);
  if (days == 0) return DefaultPeriodDays;
  return static_cast<std::int32_t>(std::min(days, MaximumPeriodDays));
}

std::string MakeDeploymentMetricsDocument(const DeploymentMetricsResults& results) {
  UStringBuilder<UTF8> text;
  JSONWriter writer(text);
  writer.StartDocument().StartArray();
  for (const auto& [name, value] : results.texts) {
    writer.StartObject();
    writer.Key(UTF8Ref(name)).WriteString(UTF8Ref(value));
    writer.EndObject();
  }
  for (const auto& [name, value] : results.jsonValues) {
    writer.StartObject();
    writer.Key(UTF8Ref(name)).WriteRaw(UTF8Ref(value));
    writer.EndObject();
  }
  writer.EndArray().EndDocument();
  return text.Text().ToStdString();
}

DeploymentMetricsCollectorTask::DeploymentMetricsCollectorTask(SiteGatherStatusSource& gatherState,
                                                               std::int32_t periodDays,
                                                               const DeploymentMetricsTimes& times, UTF8Ref schedule,
                                                               Event& stopEvent)
    : gatherState_(gatherState),
      stopEvent_(stopEvent),
      periodDays_(periodDays),
      setUp_(times.setUp),
      lastCollection_(times.lastCollection) {
  for (const CountMetric& metric : CountMetrics) {
    collectors_.push_back(std::make_unique<SelectCountDeploymentMetricsCollector>(
        UTF8Ref(metric.name), UTF8Ref(metric.table), UTF8Ref(metric.condition), UTF8Ref(metric.subtrahend)));
  }
  for (const BooleanMetric& metric : BooleanMetrics) {
    auto collector = std::make_unique<BooleanCountDeploymentMetricsCollector<BooleanCountCondition::GreaterThan>>(
        UTF8Ref(metric.name), UTF8Ref(metric.table), UTF8Ref(metric.condition), UTF8Ref(""));
    collector->SetThreshold(metric.threshold);
    collectors_.push_back(std::move(collector));
  }
  collectors_.push_back(std::make_unique<RelayTreeDeploymentMetricsCollector>());
  collectors_.push_back(std::make_unique<ComponentsDeploymentMetricsCollector>());
  collectors_.push_back(std::make_unique<DbVerDeploymentMetricsCollector>());
  collectors_.push_back(std::make_unique<GatherStateDeploymentMetricsCollector>(gatherState_));
  collectors_.push_back(std::make_unique<ExternalSitesDeploymentMetricsCollector>());

  if (!schedule.Empty()) {
    try {
      scheduleRule_ = ParseDatabaseTaskScheduleRule(schedule);
      skipFirstRun_ = false;
    } catch (...) {
      LogCurrentException(UTF8Ref("critical"),
                          UTF8Ref("[DeploymentMetricsCollectorTask] cannot setup a valid schedule rule: "));
    }
  }
}

DeploymentMetricsCollectorTask::~DeploymentMetricsCollectorTask() = default;

void DeploymentMetricsCollectorTask::operator()(DatabaseConnection& connection) {
  if (skipFirstRun_) {
    skipFirstRun_ = false;
    return;
  }
  const DateTime now = DateTime::NowLocal();
  if (scheduleRule_ && !scheduleRule_->IsDue(now, ScheduleToleranceSeconds)) return;
  Collect(connection, now);
}

void DeploymentMetricsCollectorTask::Collect(DatabaseConnection& connection, const DateTime& now) {
  if (IsLogCategoryEnabled(UTF8Ref("debug"))) LogLine(UTF8Ref("debug")) << UTF8Ref("[DeploymentMetricsCollectorTask] Metrics collection starts");
  lastRunFailed_ = true;
  DeploymentMetricsResults results;
  for (const auto& collector : collectors_) collector->CollectInTransaction(connection, results);

  DeploymentMetrics record;
  record.tag = AutoUString<UTF8>(UTF8Ref("platform"));
  record.lastChanged = now;
  record.metrics = MakeDeploymentMetricsDocument(results);
  SetDeploymentMetrics(connection, record);

  lastCollection_ = now;
  WriteLastRun(connection, now);
  lastRunFailed_ = false;
  if (IsLogCategoryEnabled(UTF8Ref("debug"))) LogLine(UTF8Ref("debug")) << UTF8Ref("[DeploymentMetricsCollectorTask] Metrics collection ends");
}

void DeploymentMetricsCollectorTask::OnDatabaseConnectionFailed() {
  lastRunFailed_ = true;
  LogCurrentException(UTF8Ref("critical"), UTF8Ref("[DeploymentMetricsCollectorTask] database connection error: "));
}

void DeploymentMetricsCollectorTask::OnError() {
  lastRunFailed_ = true;
  LogCurrentException(UTF8Ref("critical"), UTF8Ref("[DeploymentMetricsCollectorTask] error: "));
}

std::int64_t DeploymentMetricsCollectorTask::SecondsUntilDue() const {
  if (scheduleRule_) return ScheduleCheckSeconds;
  const DateTime due = lastCollection_.PlusSeconds(static_cast<std::int64_t>(periodDays_) * SecondsPerDay);
  const std::int64_t seconds = std::max<std::int64_t>(due.DifferenceInSeconds(DateTime::NowLocal()), 0);
  return lastRunFailed_ ? std::max(seconds, RetryAfterFailureSeconds) : seconds;
}

bool DeploymentMetricsCollectorTask::IsDue() {
  return !stopEvent_.Wait(SecondsUntilDue() * MicrosecondsPerSecond);
}
