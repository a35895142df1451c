#include "Shared/Portable/Tasks/TaskScheduler.h"

#include "Shared/Portable/Logging/LogCurrentException.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Platform/Clocks.h"
#include "Shared/Portable/Platform/ThreadName.h"
#include "Shared/Portable/Platform/Timeout.h"

#include <algorithm>
#include <utility>

namespace {

// Orders the heap so that its front is the task due first.
bool DueLater(const PeriodicTask& a, const PeriodicTask& b) noexcept { return a.nextDue > b.nextDue; }

}  // namespace

PeriodicTaskBuilder::PeriodicTaskBuilder(TaskScheduler& scheduler, UTF8Ref section, UTF8Ref subsection,
                                         UTF8Ref valueName)
    : scheduler_(scheduler) {
  task_.section.Assign(section);
  task_.subsection.Assign(subsection);
  task_.valueName.Assign(valueName);
}

PeriodicTaskBuilder& PeriodicTaskBuilder::SetSettingUnit(std::uint64_t microsecondsPerUnit) {
  task_.unit = microsecondsPerUnit;
  return *this;
}

PeriodicTaskBuilder& PeriodicTaskBuilder::SetDefaultInterval(std::uint64_t microseconds) {
  task_.defaultInterval = microseconds;
  return *this;
}

PeriodicTaskBuilder& PeriodicTaskBuilder::SetName(UTF8Ref name) {
  task_.name.Assign(name);
  return *this;
}

void PeriodicTaskBuilder::Schedule(TaskCallback callback) {
  task_.callback = std::move(callback);
  task_.ComputeNextDue();
  scheduler_.Register(std::move(task_));
}

EventTaskBuilder::EventTaskBuilder(TaskScheduler& scheduler, Event& event) : scheduler_(scheduler) {
  task_.event = &event;
}

EventTaskBuilder& EventTaskBuilder::SetName(UTF8Ref name) {
  task_.name.Assign(name);
  return *this;
}

EventTaskBuilder& EventTaskBuilder::SetThreadCount(std::uint32_t count) {
  task_.threadCount = count;
  return *this;
}

void EventTaskBuilder::Schedule(TaskCallback callback) {
  task_.callback = std::move(callback);
  scheduler_.Register(std::move(task_));
}

TaskScheduler::~TaskScheduler() {
  stop_.Set();
  threads_.JoinAll();
}

PeriodicTaskBuilder TaskScheduler::AddTask(UTF8Ref section, UTF8Ref subsection, UTF8Ref valueName) {
  return PeriodicTaskBuilder(*this, section, subsection, valueName);
}

EventTaskBuilder TaskScheduler::AddEventTask(Event& event) { return EventTaskBuilder(*this, event); }

void TaskScheduler::Register(PeriodicTask task) {
  periodicTasks_.push_back(std::move(task));
  std::push_heap(periodicTasks_.begin(), periodicTasks_.end(), DueLater);
}

void TaskScheduler::Register(EventTask task) { eventTasks_.push_back(std::move(task)); }

void TaskScheduler::Start() {
  stop_.Reset();
  for (std::size_t task = 0; task < eventTasks_.size(); ++task)
    for (std::uint32_t index = 1; index <= eventTasks_[task].threadCount; ++index)
      threads_.CreateThread([this, task, index] { RunEventTask(eventTasks_[task], index); });
  if (!periodicTasks_.empty()) threads_.CreateThread([this] { RunPeriodicTasks(); });
}

void TaskScheduler::Stop() {
  stop_.Set();
  threads_.JoinAll();
}

void TaskScheduler::RunPeriodicTasks() {
  SetCurrentThreadName("PeriodicTasks");
  for (;;) {
    std::pop_heap(periodicTasks_.begin(), periodicTasks_.end(), DueLater);
    PeriodicTask task = std::move(periodicTasks_.back());
    periodicTasks_.pop_back();
    // A wait may end a little early (it counts whole milliseconds, and at most
    // some 49 days), so the due time is checked again after each.
    bool stopped = false;
    for (std::int64_t now = GetMonotonicTime(); !stopped && now < task.nextDue; now = GetMonotonicTime())
      stopped = stop_.Wait(task.nextDue - now);
    if (!stopped) {
      RunTask(task.callback, task.name);
      task.ComputeNextDue();
    }
    // A stopped task stays registered, so a scheduler started again runs it.
    periodicTasks_.push_back(std::move(task));
    std::push_heap(periodicTasks_.begin(), periodicTasks_.end(), DueLater);
    if (stopped || stop_.Wait(0)) return;
  }
}

void TaskScheduler::RunEventTask(const EventTask& task, std::uint32_t threadIndex) {
  AutoUString<UTF8> threadName(task.name.Ref());
  if (task.threadCount != 1) threadName.Append(FormatDecimalU32(threadIndex, 1).Ref());
  SetCurrentThreadName(threadName);
  while (WaitForEitherEvent(stop_, *task.event, InfiniteTimeout) == task.event)
    RunTask(task.callback, threadName);
}

void TaskScheduler::RunTask(const TaskCallback& callback, UTF8Ref name) {
  try {
    callback(stop_);
  } catch (...) {
    AutoUString<UTF8> prefix(UTF8Ref("Error running task "));
    prefix.Append(name);
    prefix.Append(UTF8Ref(": "));
    LogCurrentException("critical", prefix);
  }
}
