#include "Shared/Portable/Tasks/TaskScheduler.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Logging/LogWriterRegistration.h"
#include "Shared/Portable/Logging/LoggingThreadScope.h"
#include "Shared/Portable/Platform/Clocks.h"
#include "Shared/Portable/Platform/ThreadName.h"
#include "Shared/Portable/Platform/Timeout.h"
#include "Shared/Portable/Settings/ConfigurationLocation.h"
#include "Shared/Portable/Settings/ConfigurationString.h"
#include "tests/Shared/Portable/Logging/RecordingLogWriter.h"
#include "tests/Shared/Portable/Settings/TemporaryHive.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

constexpr std::uint64_t Second = 1'000'000;
constexpr std::uint64_t Hour = 3600 * Second;

// Polls until the condition holds or a generous deadline has passed.
bool Eventually(const std::function<bool()>& condition) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class TaskSchedulerTest : public TemporaryHive {
protected:
  // The interval setting "_Test_Tasks_{name}" in seconds.
  static void SetInterval(const std::string& name, const std::string& seconds) {
    StoreValue(std::string(ClientSettingsKeyPath) + "\\_Test_Tasks_" + name, "value", REG_SZ, TextBytes(seconds));
  }
  // A task counting its runs whose interval is the setting of its name, an hour by default.
  void AddCountingTask(const std::string& name, std::atomic<int>& runs, std::function<void(int)> onRun = {}) {
    scheduler_.AddTask("Test", "Tasks", name)
        .SetSettingUnit(Second)
        .SetDefaultInterval(Hour)
        .SetName(name)
        .Schedule([&runs, onRun](Event&) {
          const int run = ++runs;
          if (onRun) onRun(run);
        });
  }

  TaskScheduler scheduler_;
};

TEST_F(TaskSchedulerTest, FirstRunComesOneIntervalAfterSchedule) {
  std::mutex lock;
  std::int64_t ranAt = 0;
  std::string thread;
  const std::int64_t scheduledAt = GetMonotonicTime();
  scheduler_.AddTask("Test", "Tasks", "Once").SetSettingUnit(Second).SetDefaultInterval(Second).SetName("Once")
      .Schedule([&](Event&) {
        const std::lock_guard hold(lock);
        if (ranAt == 0) ranAt = GetMonotonicTime();
        thread = CurrentThreadDisplayName().ToStdString();
      });
  scheduler_.Start();
  ASSERT_TRUE(Eventually([&] {
    const std::lock_guard hold(lock);
    return ranAt != 0;
  }));
  scheduler_.Stop();
  EXPECT_GE(ranAt - scheduledAt, static_cast<std::int64_t>(Second));
  EXPECT_TRUE(thread.starts_with("PeriodicTasks (")) << thread;
}

// Two tasks at interval 0 run by turns; once one of them sets its own
// interval to an hour, only the other goes on.
TEST_F(TaskSchedulerTest, IntervalIsReadAnewAfterEveryRun) {
  SetInterval("Changing", "0");
  SetInterval("Witness", "0");
  std::atomic<int> changing{0};
  std::atomic<int> witness{0};
  AddCountingTask("Changing", changing, [](int run) {
    if (run == 3)
      ConfigurationString(ConfigurationScope::ClientSetting, "Test", "Tasks", "Changing", "").Write("3600");
  });
  AddCountingTask("Witness", witness);
  scheduler_.Start();
  ASSERT_TRUE(Eventually([&] { return changing >= 3; }));
  const int witnessAtChange = witness;
  ASSERT_TRUE(Eventually([&] { return witness >= witnessAtChange + 50; }));
  scheduler_.Stop();
  EXPECT_EQ(changing, 3);
}

TEST_F(TaskSchedulerTest, StopEndsAWaitingTaskWithoutRunningIt) {
  SetInterval("Witness", "0");
  std::atomic<int> hourly{0};
  std::atomic<int> witness{0};
  AddCountingTask("Hourly", hourly);
  AddCountingTask("Witness", witness);
  scheduler_.Start();
  ASSERT_TRUE(Eventually([&] { return witness >= 20; }));
  scheduler_.Stop();
  EXPECT_EQ(hourly, 0);
}

TEST_F(TaskSchedulerTest, StopLetsARunningTaskFinishAndNotRunAgain) {
  SetInterval("Long", "0");
  std::atomic<int> started{0};
  std::atomic<int> finished{0};
  scheduler_.AddTask("Test", "Tasks", "Long").SetSettingUnit(Second).SetDefaultInterval(Hour).SetName("Long")
      .Schedule([&](Event& stop) {
        ++started;
        // A long task looks at the stop event between its steps.
        while (!stop.Wait(1000)) {
        }
        ++finished;
      });
  scheduler_.Start();
  ASSERT_TRUE(Eventually([&] { return started == 1; }));
  scheduler_.Stop();
  EXPECT_EQ(started, 1);
  EXPECT_EQ(finished, 1);
}

TEST_F(TaskSchedulerTest, FailingTaskIsLoggedAndRunsAgain) {
  SetInterval("Failing", "0");
  SetInterval("Empty", "0");
  auto* writer = new RecordingLogWriter({"critical"});
  const LoggingThreadScope loggingThread;
  const LogWriterRegistration registration{std::unique_ptr<LogWriter>(writer)};
  std::atomic<int> runs{0};
  scheduler_.AddTask("Test", "Tasks", "Failing").SetSettingUnit(Second).SetDefaultInterval(Hour).SetName("Failing")
      .Schedule([&](Event&) {
        ++runs;
        throw std::runtime_error("disk on fire");
      });
  scheduler_.AddTask("Test", "Tasks", "Empty").SetSettingUnit(Second).SetDefaultInterval(Hour).SetName("Empty")
      .Schedule(TaskCallback());
  scheduler_.Start();
  ASSERT_TRUE(Eventually([&] { return runs >= 3; }));
  ASSERT_TRUE(Eventually([&] {
    int empty = 0;
    for (const std::string& line : writer->Formatted()) empty += line.starts_with("Error running task Empty: ");
    return empty >= 3;
  }));
  scheduler_.Stop();
  int failing = 0;
  for (const std::string& line : writer->Formatted()) failing += line == "Error running task Failing: disk on fire";
  EXPECT_GE(failing, 3);
}

TEST_F(TaskSchedulerTest, EventTasksRunOnThreadsNamedAfterThem) {
  Event notify;
  Event relay;
  std::mutex lock;
  std::set<std::string> threads;
  const auto record = [&](Event& event, std::size_t threadsExpected) {
    const std::lock_guard hold(lock);
    const std::string name = CurrentThreadDisplayName().ToStdString();
    threads.insert(name.substr(0, name.find(' ')));
    // The event stays set, waking its threads again, until each has run.
    std::size_t seen = 0;
    for (const std::string& thread : threads) seen += thread.starts_with("Relay");
    if (threadsExpected == 1 || seen == threadsExpected) event.Reset();
  };
  std::atomic<int> idleRuns{0};
  Event idle;
  scheduler_.AddEventTask(notify).SetName("Notifier").Schedule([&](Event&) { record(notify, 1); });
  scheduler_.AddEventTask(relay).SetName("Relay").SetThreadCount(2).Schedule([&](Event&) { record(relay, 2); });
  scheduler_.AddEventTask(idle).SetName("Idle").SetThreadCount(0).Schedule([&](Event&) { ++idleRuns; });
  idle.Set();
  scheduler_.Start();
  notify.Set();
  relay.Set();
  ASSERT_TRUE(Eventually([&] {
    const std::lock_guard hold(lock);
    return threads == std::set<std::string>{"Notifier", "Relay1", "Relay2"};
  }));
  scheduler_.Stop();
  EXPECT_EQ(idleRuns, 0);
}

TEST_F(TaskSchedulerTest, EventTaskRunsOnEverySignalUntilStopped) {
  Event wake;
  std::atomic<int> runs{0};
  scheduler_.AddEventTask(wake).SetName("Queue").Schedule([&](Event&) {
    wake.Reset();
    ++runs;
  });
  scheduler_.Start();
  for (int signal = 1; signal <= 3; ++signal) {
    wake.Set();
    ASSERT_TRUE(Eventually([&] { return runs >= signal; }));
  }
  scheduler_.Stop();
  // Started again, the scheduler serves the same tasks.
  scheduler_.Start();
  wake.Set();
  EXPECT_TRUE(Eventually([&] { return runs >= 4; }));
  scheduler_.Stop();
}

TEST(PeriodicTask, UnitZeroIsRefusedAndHugeIntervalsDoNotWrap) {
  TaskScheduler scheduler;
  EXPECT_THROW(scheduler.AddTask("Test", "Tasks", "NoUnit").SetDefaultInterval(Hour).Schedule([](Event&) {}),
               RequirementFailure);

  PeriodicTask task;
  task.section.Assign(UTF8Ref("Test"));
  task.subsection.Assign(UTF8Ref("Tasks"));
  task.valueName.Assign(UTF8Ref("Absent"));
  task.unit = Hour;
  task.defaultInterval = 4'294'967'295ull * Hour;
  const std::int64_t before = GetMonotonicTime();
  task.ComputeNextDue();
  EXPECT_GT(task.nextDue, before + static_cast<std::int64_t>(24 * Hour));
}

}  // namespace
