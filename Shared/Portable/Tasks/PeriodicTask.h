// A task that a TaskScheduler runs again and again: its interval is a
// relay-style client setting, read anew each time the task is scheduled, so a
// changed setting takes effect from the next run on. A callback receives the
// scheduler's stop event and returns early once it is set.
#pragma once

#include "Shared/Portable/Platform/Event.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <functional>

// The body of a scheduled task. An empty callback fails when it is run.
using TaskCallback = std::function<void(Event& stopEvent)>;

struct PeriodicTask {
  // The interval setting "_{section}_{subsection}_{valueName}".
  AutoUString<UTF8> section;
  AutoUString<UTF8> subsection;
  AutoUString<UTF8> valueName;
  // Microseconds per unit of the setting (1,000,000 for seconds).
  std::uint64_t unit = 0;
  // Microseconds; the setting's default is this divided by the unit.
  std::uint64_t defaultInterval = 0;
  // Names the task in the line that reports its failure.
  AutoUString<UTF8> name;
  TaskCallback callback;
  // The monotonic time (GetMonotonicTime) at which the task runs next.
  std::int64_t nextDue = 0;

  // Reads the interval setting and makes the task due one interval from now.
  // An absent or unreadable setting gives the default; a due time beyond the
  // clock's range waits for ever. A unit of 0 is a RequirementFailure.
  void ComputeNextDue();
};
