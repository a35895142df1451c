// The root server's background work beside its HTTP servers: the database
// tasks, each on a thread of its own with a fresh connection per cycle, and
// the periodic task scheduler. The run function builds it empty, starts it
// once and owns it to the end. Set the server's stop event before destroying
// it: the database task threads end only on that event.
#pragma once

#include "Relay/ServerTasks/DatabaseTaskThreads.h"
#include "RootServer/DeploymentMetricsCollectorTask.h"
#include "Shared/Portable/Tasks/TaskScheduler.h"

#include <cstdint>
#include <optional>
#include <vector>

class DatabaseTask;
class Event;
class GatherOptionsManager;
class GatherState;
class MastheadCache;
class RelayStatusStore;
class ServiceDownloadManager;
class SiteGatherStatusSource;

// "Hestral Server"/"DatabasePropagator"/"IntervalSeconds", 10 by default.
std::uint32_t GetDatabasePropagatorIntervalSeconds();
// "Hestral Server"/"MetricsCollection"/"Enable" is non-zero (0 by default).
bool IsMetricsCollectionEnabled();

class ServerBackgroundTasks {
public:
  // The stop event ends every task; the parameters are asked anew for each
  // connection a task opens.
  ServerBackgroundTasks(Event& stopEvent, DatabaseConnectionParametersFunction databaseParameters);
  ServerBackgroundTasks(const ServerBackgroundTasks&) = delete;
  ServerBackgroundTasks& operator=(const ServerBackgroundTasks&) = delete;
  // Stops the scheduler, then waits for the database task threads.
  ~ServerBackgroundTasks();

  // In this order: the database propagator, which writes the sites' listings
  // into the gather options' web root and reports them to the gather state;
  // with metrics collection enabled
  // and on the deployment's master server only, the metrics collection and
  // upload tasks (a failure of that set-up is logged to "critical" and the
  // server goes on without metrics); then the periodic tasks, started.
  // Everything given must outlive this object; a server without a download
  // manager passes null. Other failures propagate; whatever was started keeps
  // running until the stop event.
  void Start(GatherOptionsManager& gatherOptions, GatherState& gatherState, MastheadCache& mastheadCache,
             RelayStatusStore& relayStatus, ServiceDownloadManager* downloads);

  // Stops the schedulers in their shutdown order; run it before the download
  // manager stops, since the periodic tasks use it.
  void StopSchedulers();

  // The database tasks started, in order of start; they live as long as this
  // object.
  const std::vector<const DatabaseTask*>& DatabaseTasks() const noexcept { return started_; }

private:
  void AddDatabaseTask(std::unique_ptr<DatabaseTask> task);
  void StartMetricsCollection(SiteGatherStatusSource& gatherState, MastheadCache& mastheadCache);

  Event& stopEvent_;
  DatabaseConnectionParametersFunction databaseParameters_;
  // Only while metrics are collected; outlives the task threads.
  std::optional<DeploymentMetricsTimes> metricsTimes_;
  DatabaseTaskThreads databaseTasks_;
  std::vector<const DatabaseTask*> started_;
  // Notifications, relay status, low-frequency tasks.
  TaskScheduler schedulerA_;
};
