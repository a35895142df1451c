// Collects the deployment metrics on the master server: every period days
// after the last collection, or weekly at a scheduled time, the collectors run
// in a fixed order and their values are stored as one compact JSON array in
// the "platform" row of DEPLOYMENT_METRICS. A failed collection stores nothing
// and changes no time, so the collection stays due.
#pragma once

#include "RootServer/DeploymentMetricsCollector.h"
#include "Shared/Database/AdminFieldNames.h"
#include "Shared/Database/DatabaseTask.h"
#include "Shared/Database/DatabaseTaskSchedule.h"
#include "Shared/Portable/Dates/DateTime.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Event;
class SiteGatherStatusSource;

inline constexpr AdminFieldID DeplMetricsCollectorLastRunFieldID = 56;
inline constexpr AdminFieldID DeplMetricsLastUploadFieldID = 57;

struct DeploymentMetricsTimes {
  // When metrics collection was set up at this start (local time).
  DateTime setUp;
  DateTime lastCollection;
};

// The last collection from DeplMetricsCollectorLastRun, written back in
// FormatDateTime form. When the field is absent, unreadable or cannot be read,
// the set-up time is taken and written instead; a failure of that write is raised.
void LoadDeploymentMetricsLastRun(DeploymentMetricsTimes& times, DatabaseConnection& connection);

// "Hestral Server"/"MetricsCollection"/"Period" in days: 7 for a text that
// is no decimal number or for 0, at most 60.
std::int32_t GetMetricsCollectionPeriod();

// [{"name":"text"},...] for the text values in name order, then
// [{"name":<json>},...] for the JSON values in name order, in one array.
std::string MakeDeploymentMetricsDocument(const DeploymentMetricsResults& results);

class DeploymentMetricsCollectorTask : public DatabaseTask {
public:
  // A schedule ("Sun 02:30") that does not parse is logged and the task
  // collects by period. The gather state and the event must outlive the task.
  DeploymentMetricsCollectorTask(SiteGatherStatusSource& gatherState, std::int32_t periodDays,
                                 const DeploymentMetricsTimes& times, UTF8Ref schedule, Event& stopEvent);
  ~DeploymentMetricsCollectorTask() override;

  // The runner calls the task once at start: in period mode that first call
  // only starts the wait. With a schedule, collects only inside the rule's
  // window.
  void operator()(DatabaseConnection& connection) override;
  void OnDatabaseConnectionFailed() override;
  void OnError() override;
  // With a schedule: after 60 seconds. By period: when the period has passed
  // since the last collection, at once when it has; after a failed collection
  // one hour later. False when the stop event is set.
  bool IsDue() override;

  bool HasScheduleRule() const noexcept { return scheduleRule_.has_value(); }
  const DateTime& LastCollectionTime() const noexcept { return lastCollection_; }
  // The seconds IsDue would wait now.
  std::int64_t SecondsUntilDue() const;

private:
  // The collection itself, at `now`.
  void Collect(DatabaseConnection& connection, const DateTime& now);

  SiteGatherStatusSource& gatherState_;
  Event& stopEvent_;
  std::int32_t periodDays_;
  std::optional<DatabaseTaskScheduleRule> scheduleRule_;
  DateTime setUp_;
  DateTime lastCollection_;
  bool skipFirstRun_ = true;
  bool lastRunFailed_ = false;
  std::vector<std::unique_ptr<DeploymentMetricsCollector>> collectors_;
};
