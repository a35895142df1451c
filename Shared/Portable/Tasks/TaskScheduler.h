// Runs a program's housekeeping on threads of its own. Periodic tasks run one
// at a time on one thread named "PeriodicTasks", earliest due first, each one
// interval after its previous run ended (the first one interval after
// Schedule); event tasks run on threads of their own each time their event is
// set. Register every task before Start: the task lists have no lock.
#pragma once

#include "Shared/Portable/Platform/Event.h"
#include "Shared/Portable/Platform/ThreadGroup.h"
#include "Shared/Portable/Tasks/PeriodicTask.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <vector>

// A task woken by an event. The event is manual-reset and owned by the
// registering code, which resets it (usually first thing in the callback);
// while it stays set the task runs again and again.
struct EventTask {
  Event* event = nullptr;
  // The name of the task's thread; with several threads each adds its index (1, 2, ...).
  AutoUString<UTF8> name;
  std::uint32_t threadCount = 1;
  TaskCallback callback;
};

class TaskScheduler;

// Completes a periodic task: TaskScheduler::AddTask(...).SetSettingUnit(...)
// .SetDefaultInterval(...).SetName(...).Schedule(callback).
class PeriodicTaskBuilder {
public:
  PeriodicTaskBuilder(TaskScheduler& scheduler, UTF8Ref section, UTF8Ref subsection, UTF8Ref valueName);

  PeriodicTaskBuilder& SetSettingUnit(std::uint64_t microsecondsPerUnit);
  PeriodicTaskBuilder& SetDefaultInterval(std::uint64_t microseconds);
  PeriodicTaskBuilder& SetName(UTF8Ref name);
  // Makes the task due one interval from now and hands it to the scheduler.
  // A unit left at 0 is a RequirementFailure.
  void Schedule(TaskCallback callback);

private:
  TaskScheduler& scheduler_;
  PeriodicTask task_;
};

class EventTaskBuilder {
public:
  EventTaskBuilder(TaskScheduler& scheduler, Event& event);

  EventTaskBuilder& SetName(UTF8Ref name);
  // 0 registers a task that gets no thread.
  EventTaskBuilder& SetThreadCount(std::uint32_t count);
  void Schedule(TaskCallback callback);

private:
  TaskScheduler& scheduler_;
  EventTask task_;
};

class TaskScheduler {
public:
  TaskScheduler() = default;
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;
  // Stops the threads and waits for them.
  ~TaskScheduler();

  // The interval setting of a periodic task: "_{section}_{subsection}_{valueName}".
  PeriodicTaskBuilder AddTask(UTF8Ref section, UTF8Ref subsection, UTF8Ref valueName);
  // The event must outlive the scheduler's threads.
  EventTaskBuilder AddEventTask(Event& event);

  // Starts each event task's threads, then the periodic thread when there is
  // a periodic task. A thread that cannot be started raises
  // WindowsPlatform::ThreadError; the threads already started keep running.
  void Start();
  // Sets the stop event and waits for every thread. A waiting task is not
  // run; a running one finishes its run and is not run again.
  void Stop();

private:
  friend class PeriodicTaskBuilder;
  friend class EventTaskBuilder;

  void Register(PeriodicTask task);
  void Register(EventTask task);

  void RunPeriodicTasks();
  void RunEventTask(const EventTask& task, std::uint32_t threadIndex);
  // Runs the callback; a failure is logged in "critical" as "Error running
  // task {name}: {text}" and goes no further. An event task's threads give
  // their own names.
  void RunTask(const TaskCallback& callback, UTF8Ref name);

  std::vector<EventTask> eventTasks_;
  // A heap whose front is the task due first.
  std::vector<PeriodicTask> periodicTasks_;
  Event stop_;
  ThreadGroup threads_;
};
