#include "RootServer/ServerBackgroundTasks.h"

#include "Relay/GatherService/GatherState.h"
#include "Relay/RelayStatus/RelayStatusStore.h"
#include "Relay/ServerTasks/MasterServerCheck.h"
#include "RootServer/DatabasePropagator.h"
#include "RootServer/LowFrequencyTasks.h"
#include "RootServer/UploadDeploymentMetricsTask.h"
#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Logging/LogCurrentException.h"
#include "Shared/Portable/Settings/ConfigurationNumber.h"
#include "Shared/Portable/Settings/ConfigurationString.h"

#include <utility>

std::uint32_t GetDatabasePropagatorIntervalSeconds() {
  return ConfigurationNumber(ConfigurationScope::ClientSetting, UTF8Ref("Hestral Server"),
                             UTF8Ref("DatabasePropagator"), UTF8Ref("IntervalSeconds"), 10)
      .Value();
}

bool IsMetricsCollectionEnabled() {
  return ConfigurationNumber(ConfigurationScope::ClientSetting, UTF8Ref("Hestral Server"),
                             UTF8Ref("MetricsCollection"), UTF8Ref("Enable"), 0)
             .Value() != 0;
}

ServerBackgroundTasks::ServerBackgroundTasks(Event& stopEvent, DatabaseConnectionParametersFunction databaseParameters)
    : stopEvent_(stopEvent),
      databaseParameters_(databaseParameters),
      databaseTasks_(std::move(databaseParameters)) {}

ServerBackgroundTasks::~ServerBackgroundTasks() = default;

void ServerBackgroundTasks::Start(GatherOptionsManager& gatherOptions, GatherState& gatherState,
                                  MastheadCache& mastheadCache, RelayStatusStore& relayStatus,
                                  ServiceDownloadManager* downloads) {
  AddDatabaseTask(std::make_unique<DatabasePropagator>(stopEvent_, gatherOptions, gatherState, mastheadCache,
                                                       GetDatabasePropagatorIntervalSeconds()));

  if (IsMetricsCollectionEnabled()) {
    try {
      StartMetricsCollection(gatherState, mastheadCache);
    } catch (...) {
      LogCurrentException(UTF8Ref("critical"), UTF8Ref(""));
    }
  }

  ScheduleStoreRelayStatus(schedulerA_, relayStatus);
  ScheduleLowFrequencyTasks(schedulerA_, downloads);
  schedulerA_.Start();
}

void ServerBackgroundTasks::StopSchedulers() { schedulerA_.Stop(); }

void ServerBackgroundTasks::AddDatabaseTask(std::unique_ptr<DatabaseTask> task) {
  const DatabaseTask* const added = task.get();
  started_.reserve(started_.size() + 1);
  databaseTasks_.AddTask(std::move(task));
  started_.push_back(added);
}

void ServerBackgroundTasks::StartMetricsCollection(SiteGatherStatusSource& gatherState, MastheadCache& mastheadCache) {
  metricsTimes_.emplace();
  metricsTimes_->setUp = DateTime::NowLocal();
  {
    DatabaseConnection connection(databaseParameters_());
    if (!IsMasterDSAServer(connection)) return;
    LoadDeploymentMetricsLastRun(*metricsTimes_, connection);
  }
  const ConfigurationString schedule(ConfigurationScope::ClientSetting, UTF8Ref("Hestral Server"),
                                     UTF8Ref("MetricsCollection"), UTF8Ref("Schedule"), UTF8Ref(""));
  AddDatabaseTask(std::make_unique<DeploymentMetricsCollectorTask>(
      gatherState, GetMetricsCollectionPeriod(), *metricsTimes_, schedule.Value(), stopEvent_));
  AddDatabaseTask(std::make_unique<UploadDeploymentMetricsTask>(stopEvent_, mastheadCache));
}
