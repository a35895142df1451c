#include "Relay/ServerTasks/DatabaseTaskThreads.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"
#include "Shared/Portable/Platform/Event.h"
#include "Shared/Portable/Platform/Timeout.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// A task that follows a script, one step per run, and writes down what the
// runner asked of it. It is due again for as many cycles as the script has steps.
class ScriptedTask : public DatabaseTask {
public:
  enum Step { Succeed, Fail, Stop };

  ScriptedTask(std::vector<Step> script, std::vector<std::string>& calls, std::set<std::string>& backends)
      : script_(std::move(script)), calls_(calls), backends_(backends) {}

  void operator()(DatabaseConnection& connection) override {
    ODBCStatement statement(connection.GetODBCConnection());
    statement.ExecuteDirect(UTF8Ref("SELECT pg_backend_pid()"));
    statement.Fetch();
    backends_.insert(statement.GetStringColumn(1).ToStdString());
    calls_.push_back("run");
    switch (script_.at(runs_++)) {
    case Succeed: return;
    case Fail: throw ExceptionPL(UTF8Ref("scripted failure"));
    case Stop: throw StopRequest();
    }
  }
  void OnDatabaseConnectionFailed() override { calls_.push_back("connection failed"); }
  void OnError() override { calls_.push_back("error"); }
  bool IsDue() override {
    calls_.push_back("due");
    return ++cycles_ < script_.size();
  }

private:
  std::vector<Step> script_;
  std::size_t runs_ = 0;
  std::size_t cycles_ = 0;
  std::vector<std::string>& calls_;
  std::set<std::string>& backends_;
};

class DatabaseTaskThreadsTest : public SchemaDatabaseTest {
protected:
  DatabaseConnectionParametersFunction ParametersOf(const std::string& database) const {
    return [parameters = Server().Parameters(database)] { return parameters; };
  }

  std::vector<std::string> calls_;
  std::set<std::string> backends_;
};

TEST_F(DatabaseTaskThreadsTest, EveryRunHasAFreshConnectionAndFailuresGoToTheTask) {
  ScriptedTask task({ScriptedTask::Succeed, ScriptedTask::Fail, ScriptedTask::Succeed}, calls_, backends_);
  RunDatabaseTask(task, ParametersOf(DatabaseName()));
  EXPECT_EQ(calls_, (std::vector<std::string>{"run", "due", "run", "error", "due", "run", "due"}));
  EXPECT_EQ(backends_.size(), 3u);
}

TEST_F(DatabaseTaskThreadsTest, StopRequestEndsTheLoopWithoutAskingIsDue) {
  ScriptedTask task({ScriptedTask::Succeed, ScriptedTask::Stop, ScriptedTask::Succeed}, calls_, backends_);
  RunDatabaseTask(task, ParametersOf(DatabaseName()));
  EXPECT_EQ(calls_, (std::vector<std::string>{"run", "due", "run"}));
}

TEST_F(DatabaseTaskThreadsTest, AnUnreachableDatabaseIsAConnectionFailureAndTheTaskNeverRuns) {
  ScriptedTask task({ScriptedTask::Succeed, ScriptedTask::Succeed}, calls_, backends_);
  RunDatabaseTask(task, ParametersOf(DatabaseName() + "_absent"));
  EXPECT_EQ(calls_, (std::vector<std::string>{"connection failed", "due", "connection failed", "due"}));
}

TEST_F(DatabaseTaskThreadsTest, NoParametersFunctionIsAnOrdinaryError) {
  ScriptedTask task({ScriptedTask::Succeed}, calls_, backends_);
  RunDatabaseTask(task, DatabaseConnectionParametersFunction());
  EXPECT_EQ(calls_, (std::vector<std::string>{"error", "due"}));
}

// A task that runs until the stop event is set, as the server's tasks do.
class StoppableTask : public DatabaseTask {
public:
  StoppableTask(Event& stop, Event& ran, int& runs, bool& destroyed)
      : stop_(stop), ran_(ran), runs_(runs), destroyed_(destroyed) {}
  ~StoppableTask() override { destroyed_ = true; }

  void operator()(DatabaseConnection&) override {
    ++runs_;
    ran_.Set();
  }
  void OnDatabaseConnectionFailed() override {}
  void OnError() override {}
  bool IsDue() override { return !stop_.Wait(InfiniteTimeout); }

private:
  Event& stop_;
  Event& ran_;
  int& runs_;
  bool& destroyed_;
};

TEST_F(DatabaseTaskThreadsTest, TheOwnerRunsEachTaskOnItsThreadUntilTheStopEvent) {
  Event stop, firstRan, secondRan;
  int firstRuns = 0, secondRuns = 0;
  bool firstDestroyed = false, secondDestroyed = false;
  {
    DatabaseTaskThreads threads(ParametersOf(DatabaseName()));
    threads.AddTask(std::make_unique<StoppableTask>(stop, firstRan, firstRuns, firstDestroyed));
    threads.AddTask(std::make_unique<StoppableTask>(stop, secondRan, secondRuns, secondDestroyed));
    ASSERT_TRUE(firstRan.Wait(InfiniteTimeout));
    ASSERT_TRUE(secondRan.Wait(InfiniteTimeout));
    stop.Set();
  }
  // The destructor returned only after both threads ended and their tasks went.
  EXPECT_EQ(firstRuns, 1);
  EXPECT_EQ(secondRuns, 1);
  EXPECT_TRUE(firstDestroyed);
  EXPECT_TRUE(secondDestroyed);
}

}  // namespace
