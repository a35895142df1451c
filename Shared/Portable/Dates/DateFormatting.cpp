#include "Shared/Portable/Dates/DateFormatting.h"

#include "Shared/Portable/Dates/CalendarTables.h"
#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Text/TextExceptions.h"

namespace {

// A separator that finds the text full is an overflow of the output; a longer
// piece that does not fit raises ConstDataCapacityExceeded through Append.
template <std::size_t N>
void AppendSeparator(FixedCapacityText<N>& text, char separator) {
  if (text.Length() == N) throw DataOverflow();
  text.Append(separator);
}

template <std::size_t N>
void AppendTimeOfDay(FixedCapacityText<N>& text, const TimeOfDay& time) {
  text.Append(FormatDecimalU32(time.hour, 2));
  AppendSeparator(text, ':');
  text.Append(FormatDecimalU32(time.minute, 2));
  AppendSeparator(text, ':');
  text.Append(FormatDecimalU32(time.second, 2));
}

template <std::size_t N>
void AppendDate(FixedCapacityText<N>& text, const Date& date) {
  text.Append(DayOfWeekName(date.DayOfWeek()));
  AppendSeparator(text, ',');
  AppendSeparator(text, ' ');
  text.Append(FormatDecimalU32(date.day, 2));
  AppendSeparator(text, ' ');
  text.Append(MonthName(date.month));
  AppendSeparator(text, ' ');
  text.Append(FormatDecimalU32(date.year, 4));
}

template <std::size_t N>
void AppendDateISO(FixedCapacityText<N>& text, const Date& date) {
  text.Append(FormatDecimalU32(date.year, 4));
  AppendSeparator(text, '-');
  text.Append(MonthNumberText(date.month));
  AppendSeparator(text, '-');
  text.Append(FormatDecimalU32(date.day, 2));
}

// Whole hours and the remaining whole minutes of the offset.
template <std::size_t N>
void AppendZone(FixedCapacityText<N>& text, const TimeZone& zone) {
  AppendSeparator(text, zone.seconds < 0 ? '-' : '+');
  const std::int64_t magnitude = zone.seconds < 0 ? -std::int64_t{zone.seconds} : zone.seconds;
  text.Append(FormatDecimalU32(static_cast<std::uint32_t>(magnitude / 3600), 2));
  text.Append(FormatDecimalU32(static_cast<std::uint32_t>(magnitude % 3600 / 60), 2));
}

}  // namespace

FixedCapacityText<8> FormatTimeOfDay(const TimeOfDay& time) {
  FixedCapacityText<8> text;
  AppendTimeOfDay(text, time);
  return text;
}

FixedCapacityText<16> FormatDate(const Date& date) {
  FixedCapacityText<16> text;
  AppendDate(text, date);
  return text;
}

FixedCapacityText<31> FormatDateTime(const DateTime& dateTime) {
  FixedCapacityText<31> text;
  AppendDate(text, dateTime.date);
  AppendSeparator(text, ' ');
  AppendTimeOfDay(text, dateTime.time);
  AppendSeparator(text, ' ');
  AppendZone(text, dateTime.zone);
  return text;
}

FixedCapacityText<10> FormatDateISO(const Date& date) {
  FixedCapacityText<10> text;
  AppendDateISO(text, date);
  return text;
}

FixedCapacityText<25> FormatDateTimeISO(const DateTime& dateTime) {
  FixedCapacityText<25> text;
  AppendDateISO(text, dateTime.date);
  AppendSeparator(text, 'T');
  AppendTimeOfDay(text, dateTime.time);
  AppendZone(text, dateTime.zone);
  return text;
}

FixedCapacityText<19> FormatDateTimeSpaced(const DateTime& dateTime) {
  FixedCapacityText<19> text;
  AppendDateISO(text, dateTime.date);
  AppendSeparator(text, ' ');
  AppendTimeOfDay(text, dateTime.time);
  return text;
}

FixedCapacityText<31> FormatDateTimeMicroseconds(std::int64_t microsecondsSinceEpoch, const TimeZone& zone) {
  return FormatDateTime(DateTime(microsecondsSinceEpoch, zone));
}
