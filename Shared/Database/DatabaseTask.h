// A unit of periodic database work with a thread of its own. Its runner opens
// a fresh server-database connection for every cycle and calls the task with
// it; DatabaseConnectionError goes to OnDatabaseConnectionFailed, any other
// failure to OnError (the exception is current while they run). After every
// cycle the runner asks IsDue, which waits for the next cycle and returns
// false to end the task.
#pragma once

class DatabaseConnection;

class DatabaseTask {
public:
  virtual ~DatabaseTask() = default;

  virtual void operator()(DatabaseConnection& connection) = 0;
  virtual void OnDatabaseConnectionFailed() = 0;
  virtual void OnError() = 0;
  virtual bool IsDue() = 0;
};
