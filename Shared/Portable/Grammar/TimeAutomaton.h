// The meaning of a date text, computed as the time parser reduces: tokens push
// their values on a stack of six, and the grammar's actions pop them into a
// date, a time of day and a zone. The results are not checked here: check the
// date and time with IsValid and read WeekdayMatches before trusting them.
#pragma once

#include "Shared/Portable/Ascii/ValueStack.h"
#include "Shared/Portable/Dates/Date.h"
#include "Shared/Portable/Dates/TimeOfDay.h"
#include "Shared/Portable/Dates/TimeZone.h"
#include "Shared/Portable/Grammar/ProductionTrie.h"

#include <cstdint>

// The actions of the time grammars, and the push of a token's value.
class TimeRPNSemantics : public RPNSemantics {
public:
  // A seventh value raises StackFull.
  virtual void Push(std::int32_t value) = 0;
  // Two-digit years are years of the 1900s.
  virtual void AddCentury() = 0;
  // Pops year (top), month and day.
  virtual void MakeDate() = 0;
  // Pops a weekday (0 Sunday) and compares it with the date's.
  virtual void CheckWeekday() = 0;
  // Pops second (top), minute and hour.
  virtual void SetTimeHMS() = 0;
  // Pops minute (top) and hour; the second is 0.
  virtual void SetTimeHM() = 0;
  // Pops an offset in seconds east of UTC.
  virtual void SetZone() = 0;
  // Pop an offset written as four digits HHMM; minutes above 59 just add.
  virtual void SetZonePlus() = 0;
  virtual void SetZoneMinus() = 0;
};

class TimeAutomaton : public TimeRPNSemantics {
public:
  TimeAutomaton();

  void Reset() override;
  void Push(std::int32_t value) override;
  void AddCentury() override;
  void MakeDate() override;
  void CheckWeekday() override;
  void SetTimeHMS() override;
  void SetTimeHM() override;
  void SetZone() override;
  void SetZonePlus() override;
  void SetZoneMinus() override;

  const Date& GetDate() const noexcept { return date_; }
  const TimeOfDay& GetTimeOfDay() const noexcept { return time_; }
  const TimeZone& GetZone() const noexcept { return zone_; }
  bool HasZone() const noexcept { return hasZone_; }
  // True unless a weekday was written that the date does not fall on.
  bool WeekdayMatches() const noexcept { return weekdayMatches_; }

private:
  std::int32_t Pop();
  std::int32_t& Top();
  void SetZoneSeconds(std::int32_t seconds) noexcept;

  ValueStack stack_;
  Date date_;
  TimeOfDay time_;
  TimeZone zone_;
  bool hasZone_ = false;
  bool weekdayMatches_ = true;
};
