#include "Shared/Portable/Grammar/TimeParsing.h"

#include "Shared/Portable/Grammar/TimeAutomaton.h"
#include "Shared/Portable/Grammar/TimeLexer.h"
#include "Shared/Portable/Grammar/TimeParser.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"

namespace {

void Parse(const ProductionTrie& trie, UTF8Ref text, TimeAutomaton& automaton) {
  TimeParser parser(trie, automaton);
  TimeLexer lexer(parser);
  DataReceiver::ReceiveAll(lexer, text.AsData());
}

void CheckDate(const TimeAutomaton& automaton) {
  if (!automaton.GetDate().IsValid()) throw NoSuchDate();
}

void CheckTimeOfDay(const TimeAutomaton& automaton) {
  if (!automaton.GetTimeOfDay().IsValid()) throw NoSuchTimeOfDay();
}

void CheckWeekday(const TimeAutomaton& automaton) {
  if (!automaton.WeekdayMatches()) throw WrongDayOfWeek();
}

// The date and time in the zone the text gives, or in the default zone when
// it gives none; absent both, NoTimeZone.
DateTime ParseDateTimeIn(UTF8Ref text, const TimeZone* defaultZone) {
  TimeAutomaton automaton;
  Parse(DateAndTimeTrie(), text, automaton);
  CheckDate(automaton);
  CheckTimeOfDay(automaton);
  CheckWeekday(automaton);
  if (!automaton.HasZone()) {
    if (defaultZone == nullptr) throw NoTimeZone();
    return DateTime(automaton.GetDate(), automaton.GetTimeOfDay(), *defaultZone);
  }
  DateTime result(automaton.GetDate(), automaton.GetTimeOfDay(), automaton.GetZone());
  if (defaultZone != nullptr) result.SetZone(*defaultZone);
  return result;
}

ZonedTimeOfDay ParseZonedTimeOfDayIn(UTF8Ref text, const TimeZone* defaultZone) {
  TimeAutomaton automaton;
  Parse(ZonedTimeOfDayTrie(), text, automaton);
  CheckTimeOfDay(automaton);
  if (!automaton.HasZone()) {
    if (defaultZone == nullptr) throw NoTimeZone();
    return {automaton.GetTimeOfDay(), *defaultZone};
  }
  if (defaultZone == nullptr) return {automaton.GetTimeOfDay(), automaton.GetZone()};
  TimeOfDay moved = automaton.GetTimeOfDay();
  moved.AddSeconds(std::int64_t{defaultZone->seconds} - automaton.GetZone().seconds);
  return {moved, *defaultZone};
}

std::uint8_t TwoDigitField(UTF8Ref text, std::size_t position) {
  return static_cast<std::uint8_t>(ParseUnsigned32(UTF8Ref(text.begin + position, text.begin + position + 2)));
}

}  // namespace

DateTime ParseDateTime(UTF8Ref text) { return ParseDateTimeIn(text, nullptr); }

DateTime ParseDateTime(UTF8Ref text, TimeZone defaultZone) { return ParseDateTimeIn(text, &defaultZone); }

Date ParseDate(UTF8Ref text) {
  TimeAutomaton automaton;
  Parse(DateTrie(), text, automaton);
  CheckDate(automaton);
  CheckWeekday(automaton);
  return automaton.GetDate();
}

TimeOfDay ParseTimeOfDay(UTF8Ref text) {
  TimeAutomaton automaton;
  Parse(TimeOfDayTrie(), text, automaton);
  CheckTimeOfDay(automaton);
  return automaton.GetTimeOfDay();
}

ZonedTimeOfDay ParseZonedTimeOfDay(UTF8Ref text) { return ParseZonedTimeOfDayIn(text, nullptr); }

ZonedTimeOfDay ParseZonedTimeOfDay(UTF8Ref text, TimeZone defaultZone) {
  return ParseZonedTimeOfDayIn(text, &defaultZone);
}

DateTime ParseCompactDateTime(UTF8Ref text, TimeZone zone) {
  const std::size_t length = text.Length();
  if (length != 8 && length != 10 && length != 12 && length != 14) throw InvalidTime();
  const std::uint32_t year = ParseUnsigned32(UTF8Ref(text.begin, text.begin + 4));
  // The month alone is read as signed, so "-1" passes here and fails IsValid.
  const auto month = static_cast<std::uint32_t>(ParseSigned32(UTF8Ref(text.begin + 4, text.begin + 6)));
  const std::uint8_t day = TwoDigitField(text, 6);
  TimeOfDay time;
  if (length >= 10) time.hour = TwoDigitField(text, 8);
  if (length >= 12) time.minute = TwoDigitField(text, 10);
  if (length >= 14) time.second = TwoDigitField(text, 12);
  return DateTime(Date(day, month, year), time, zone);
}
