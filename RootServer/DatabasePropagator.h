// The database task that brings the server's sites up to date from the
// database, one pass per cycle, the interval apart, measured from the end of
// the previous cycle. A failed cycle is logged and retried after the same
// interval; only the server's stop event ends the task.
#pragma once

#include "Shared/Database/DatabaseTask.h"

#include <cstdint>

class Event;

class DatabasePropagator : public DatabaseTask {
public:
  // The stop event must outlive the task.
  DatabasePropagator(Event& stopEvent, std::uint32_t intervalSeconds);

  // Names the thread, logs the memory use around one pass.
  void operator()(DatabaseConnection& connection) override;
  // "Connection failed: " and the error, then the reconnection line.
  void OnDatabaseConnectionFailed() override;
  // The error alone, then the reconnection line.
  void OnError() override;
  // Waits the interval on the stop event: true when it ran out, false when the
  // event was set. An interval of 0 still waits a second, so a failing
  // database is never retried in a tight loop.
  bool IsDue() override;

  // One pass: the action-site masthead brought in step with the database.
  void Propagate(DatabaseConnection& connection);

private:
  void LogReconnection() const;

  Event& stopEvent_;
  std::uint32_t intervalSeconds_;
};
