#include "Shared/Portable/Grammar/TimeAutomaton.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"

namespace {

constexpr std::size_t stackCapacity = 6;

// Day, hour, minute and second are 8-bit fields; the grammars give them at
// most two digits, so nothing is cut off.
std::uint8_t LowByte(std::int32_t value) noexcept { return static_cast<std::uint8_t>(value); }

std::int32_t OffsetOfHHMM(std::int32_t hhmm) noexcept { return hhmm / 100 * 3600 + hhmm % 100 * 60; }

}  // namespace

TimeAutomaton::TimeAutomaton() : stack_(sizeof(std::int32_t), stackCapacity) {}

void TimeAutomaton::Reset() {
  stack_.Clear();
  date_ = Date();
  time_ = TimeOfDay();
  zone_ = TimeZone();
  hasZone_ = false;
  weekdayMatches_ = true;
}

void TimeAutomaton::Push(std::int32_t value) {
  *static_cast<std::int32_t*>(stack_.Push(sizeof value)) = value;
}

std::int32_t& TimeAutomaton::Top() {
  // The grammars pop only values their tokens pushed.
  ORV_REQUIRE(stack_.Count() != 0);
  return *static_cast<std::int32_t*>(stack_.Top());
}

std::int32_t TimeAutomaton::Pop() {
  const std::int32_t value = Top();
  stack_.Pop(1);
  return value;
}

void TimeAutomaton::AddCentury() { Top() += 1900; }

void TimeAutomaton::MakeDate() {
  date_.year = static_cast<std::uint32_t>(Pop());
  date_.month = static_cast<std::uint32_t>(Pop());
  date_.day = LowByte(Pop());
}

void TimeAutomaton::CheckWeekday() {
  weekdayMatches_ = static_cast<std::uint32_t>(Pop()) == date_.DayOfWeek();
}

void TimeAutomaton::SetTimeHMS() {
  const std::uint8_t second = LowByte(Pop());
  const std::uint8_t minute = LowByte(Pop());
  time_ = TimeOfDay(LowByte(Pop()), minute, second);
}

void TimeAutomaton::SetTimeHM() {
  const std::uint8_t minute = LowByte(Pop());
  time_ = TimeOfDay(LowByte(Pop()), minute, 0);
}

void TimeAutomaton::SetZoneSeconds(std::int32_t seconds) noexcept {
  zone_ = TimeZone(seconds);
  hasZone_ = true;
}

void TimeAutomaton::SetZone() { SetZoneSeconds(Pop()); }

void TimeAutomaton::SetZonePlus() { SetZoneSeconds(OffsetOfHHMM(Pop())); }

void TimeAutomaton::SetZoneMinus() { SetZoneSeconds(-OffsetOfHHMM(Pop())); }
