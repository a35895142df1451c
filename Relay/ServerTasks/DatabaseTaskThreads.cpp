#include "Relay/ServerTasks/DatabaseTaskThreads.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Portable/Logging/LogCurrentException.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"

#include <utility>

void RunDatabaseTask(DatabaseTask& task, const DatabaseConnectionParametersFunction& getParameters) {
  for (;;) {
    try {
      // An empty function raises std::bad_function_call, which OnError sees.
      const DatabaseConnectionParameters parameters = getParameters();
      DatabaseConnection connection(parameters);
      task(connection);
    } catch (const StopRequest&) {
      return;
    } catch (const DatabaseConnectionError&) {
      task.OnDatabaseConnectionFailed();
    } catch (...) {
      task.OnError();
    }
    if (!task.IsDue()) return;
  }
}

DatabaseTaskRunner::DatabaseTaskRunner(std::unique_ptr<DatabaseTask> task,
                                       DatabaseConnectionParametersFunction getParameters)
    : task_(std::move(task)), getParameters_(std::move(getParameters)) {}

void DatabaseTaskRunner::Run() {
  try {
    RunDatabaseTask(*task_, getParameters_);
  } catch (...) {
    LogCurrentException(UTF8Ref("critical"), UTF8Ref("Database task ended by an error: "));
  }
}

DatabaseTaskThreads::DatabaseTaskThreads(DatabaseConnectionParametersFunction getParameters)
    : getParameters_(std::move(getParameters)) {}

DatabaseTaskThreads::~DatabaseTaskThreads() {
  getParameters_ = nullptr;
  for (TaskThread& taskThread : threads_) taskThread.thread.Reset();
  threads_.clear();
}

void DatabaseTaskThreads::AddTask(std::unique_ptr<DatabaseTask> task) {
  threads_.reserve(threads_.size() + 1);
  TaskThread taskThread{std::make_unique<DatabaseTaskRunner>(std::move(task), getParameters_), ThreadHandle()};
  taskThread.thread = StartThread(*taskThread.runner);
  threads_.push_back(std::move(taskThread));
}
