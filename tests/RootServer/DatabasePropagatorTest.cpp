#include "RootServer/DatabasePropagator.h"

#include "Relay/ServerTasks/DatabaseTaskThreads.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Logging/LogWriterRegistration.h"
#include "Shared/Portable/Logging/LoggingThreadScope.h"
#include "Shared/Portable/Platform/Event.h"
#include "tests/Shared/Portable/Logging/RecordingLogWriter.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class DatabasePropagatorTest : public SchemaDatabaseTest {
protected:
  // What the task logged to "critical" while the function ran.
  template <typename Function>
  std::vector<std::string> CriticalLines(Function&& function) {
    auto* writer = new RecordingLogWriter({"critical"});
    const LoggingThreadScope loggingThread;
    const LogWriterRegistration registration{std::unique_ptr<LogWriter>(writer)};
    function();
    return writer->Formatted();
  }

  Event stop_;
};

TEST_F(DatabasePropagatorTest, FailuresAreLoggedWithTheIntervalBeforeTheReconnection) {
  DatabasePropagator propagator(stop_, 60);
  const auto lines = CriticalLines([&] {
    try {
      throw ExceptionPL(UTF8Ref("pass broke"));
    } catch (...) {
      propagator.OnError();
    }
  });
  EXPECT_EQ(lines, (std::vector<std::string>{"pass broke", "Disconnecting from database; will reconnect in 60 seconds."}));
}

TEST_F(DatabasePropagatorTest, AnUnreachableDatabaseIsLoggedAndTheStopEventEndsTheTask) {
  DatabasePropagator propagator(stop_, 60);
  stop_.Set();
  const DatabaseConnectionParameters absent = Server().Parameters(DatabaseName() + "_absent");
  const auto lines = CriticalLines([&] { RunDatabaseTask(propagator, [absent] { return absent; }); });
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("Connection failed: ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1], "Disconnecting from database; will reconnect in 60 seconds.");
}

TEST_F(DatabasePropagatorTest, IsDueWaitsOnTheStopEvent) {
  DatabasePropagator propagator(stop_, 0);
  EXPECT_TRUE(propagator.IsDue());  // an interval of 0 still comes back, without the event
  stop_.Set();
  EXPECT_FALSE(propagator.IsDue());
  DatabasePropagator hourly(stop_, 3600);
  EXPECT_FALSE(hourly.IsDue());  // returns at once once the server is stopping
}

}  // namespace
