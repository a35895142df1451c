// Schedule rules that restrict a periodic database task to a weekday and a
// time of day, such as "Mon02:30" or "Sat 23:05". A task's setting holds a
// comma-separated list; the task splits and trims it and parses each rule.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>

struct DateTime;

class MalformedDatabaseTaskSchedule : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};

struct DatabaseTaskScheduleRule {
  std::uint32_t weekday = 0;  // 0 Sunday to 6 Saturday
  std::uint8_t hour = 0;
  std::uint8_t minute = 0;
  std::uint8_t reserved = 0;

  // True when now (read in local time) falls on the rule's weekday, at or
  // after its hour and minute that day and less than twice the window later.
  // An hour or minute outside a real time of day is never due.
  bool IsDue(const DateTime& localNow, std::uint32_t windowSeconds) const;
};

// The first three characters name the weekday exactly ("Sun" to "Sat"; any
// other three give Sunday); the rest is "hour:minute", blanks allowed around
// each part. Hour and minute are stored modulo 255 with no range check.
// Raises MalformedDatabaseTaskSchedule unless there are exactly two time
// parts, and NotANumeral or NumeralTooLarge for a part that is no number.
DatabaseTaskScheduleRule ParseDatabaseTaskScheduleRule(UTF8Ref rule);
