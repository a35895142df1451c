// Runs each database task on a thread of its own. Every run of a task gets a
// fresh server-database connection; the task's handlers see its failures and
// its IsDue says when it runs again or that it ends. Set the server's stop
// event before destroying the owner: the destructor waits for every thread.
#pragma once

#include "Shared/Database/DatabaseConnectionParameters.h"
#include "Shared/Database/DatabaseTask.h"
#include "Shared/Portable/Platform/Callable.h"
#include "Shared/Portable/Platform/Thread.h"

#include <functional>
#include <memory>
#include <vector>

// Gives the parameters of the server database; asked once per run, so a
// changed setting takes effect at the next run.
using DatabaseConnectionParametersFunction = std::function<DatabaseConnectionParameters()>;

// The loop of one task, run on the calling thread: open a connection, run the
// task with it, close it; StopRequest ends the loop at once, a
// DatabaseConnectionError (also from opening) goes to OnDatabaseConnectionFailed
// and any other failure to OnError; then IsDue decides whether to go round
// again. The first run starts at once. An exception from IsDue or from a
// handler leaves the loop.
void RunDatabaseTask(DatabaseTask& task, const DatabaseConnectionParametersFunction& getParameters);

// The body of one task's thread; owns the task.
class DatabaseTaskRunner : public Callable<void (*)()> {
public:
  DatabaseTaskRunner(std::unique_ptr<DatabaseTask> task, DatabaseConnectionParametersFunction getParameters);

  // Runs the loop; a failure that leaves it is logged to "critical" and ends
  // the thread, never the process.
  void Run() override;

private:
  std::unique_ptr<DatabaseTask> task_;
  DatabaseConnectionParametersFunction getParameters_;
};

class DatabaseTaskThreads {
public:
  explicit DatabaseTaskThreads(DatabaseConnectionParametersFunction getParameters);
  DatabaseTaskThreads(const DatabaseTaskThreads&) = delete;
  DatabaseTaskThreads& operator=(const DatabaseTaskThreads&) = delete;
  // Waits for every task thread to end.
  ~DatabaseTaskThreads();

  // Starts a thread for the task at once. Raises WindowsPlatform::ThreadError
  // when none can be started (the task is then destroyed).
  void AddTask(std::unique_ptr<DatabaseTask> task);

private:
  struct TaskThread {
    // Declared before the thread, so the thread is joined before its body goes.
    std::unique_ptr<DatabaseTaskRunner> runner;
    ThreadHandle thread;
  };

  std::vector<TaskThread> threads_;
  DatabaseConnectionParametersFunction getParameters_;
};
