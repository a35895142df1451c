#include "Shared/Portable/Dates/XMLDates.h"

#include "Shared/Portable/Dates/Date.h"
#include "Shared/Portable/Dates/LocalTimeZone.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"

#include <algorithm>

namespace {

constexpr std::int64_t dayNumberOf1970 = 719528;
constexpr std::int64_t microsecondsPerSecond = 1000000;

std::uint32_t FieldAt(UTF8Ref text, std::size_t position, std::size_t length) {
  return ParseUnsigned32(UTF8Ref(text.begin + position, text.begin + position + length));
}

bool Contains(UTF8Ref text, UTF8Ref pattern) noexcept { return FindText(text, pattern) != text.end; }

bool ContainsByte(UTF8Ref text, char c) noexcept { return text.View().find(c) != std::string_view::npos; }

// The microseconds of a fraction's first digits (at most seven are read; the
// seventh only decides nothing below a microsecond). Computed in integers so
// that six written digits come back exactly.
std::int64_t FractionMicroseconds(UTF8Ref fraction) {
  const std::size_t digits = std::min<std::size_t>(fraction.Length(), 7);
  std::int64_t value = FieldAt(fraction, 0, digits);
  if (digits == 7) return value / 10;
  for (std::size_t i = digits; i < 6; ++i) value *= 10;
  return value;
}

// The zone part after the seconds and any fraction: the microseconds to
// subtract from the wall-clock reading to get UTC.
std::int64_t ZoneMicroseconds(UTF8Ref rest) {
  if (ContainsByte(rest, 'Z') || Contains(rest, "+00:00") || Contains(rest, "-00:00")) return 0;
  if ((ContainsByte(rest, '+') || ContainsByte(rest, '-')) && rest.Length() == 6) {
    const std::int64_t hours = FieldAt(rest, 1, 2);
    const std::int64_t minutes = FieldAt(rest, 4, 2);
    const std::int64_t offset = (hours * 60 + minutes) * 60;
    return (*rest.begin == '-' ? -offset : offset) * microsecondsPerSecond;
  }
  return GetLocalTimeZoneOffset().microseconds;
}

}  // namespace

std::int64_t ParseXMLDateTime(UTF8Ref text) {
  if (!text.Empty() && *text.begin == '-') throw InvalidDateTimeNegativeYear();
  if (text.Length() < 19) throw InvalidDateTimeString();

  const std::uint32_t year = FieldAt(text, 0, 4);
  const std::uint32_t month = FieldAt(text, 5, 2);
  const std::uint32_t day = FieldAt(text, 8, 2);
  const std::int64_t hour = FieldAt(text, 11, 2);
  const std::int64_t minute = FieldAt(text, 14, 2);
  const std::int64_t second = FieldAt(text, 17, 2);
  if (month < 1 || month > 12) throw InvalidDateTimeString();

  // Four-digit years and two-digit fields keep this far inside 64 bits.
  const std::int64_t days = Date(static_cast<std::uint8_t>(day), month, year).DayNumber() - dayNumberOf1970;
  std::int64_t result = (((days * 24 + hour) * 60 + minute) * 60 + second) * microsecondsPerSecond;

  UTF8Ref rest(text.begin + 19, text.end);
  if (!rest.Empty() && *rest.begin == '.') {
    const char* fractionEnd = rest.begin + 1;
    while (fractionEnd != rest.end && *fractionEnd != '-' && *fractionEnd != '+' && *fractionEnd != 'Z')
      ++fractionEnd;
    const UTF8Ref fraction(rest.begin + 1, fractionEnd);
    if (!fraction.Empty()) result += FractionMicroseconds(fraction);
    rest = UTF8Ref(fractionEnd, rest.end);
  }
  return result - ZoneMicroseconds(rest);
}

AutoUString<UTF8> FormatXMLDate(const Date& date) {
  AutoUString<UTF8> text;
  text.Append(FormatDecimalU32(date.year, 4).Ref());
  text.Append('-');
  text.Append(FormatDecimalU32(date.month, 2).Ref());
  text.Append('-');
  text.Append(FormatDecimalU32(date.day, 2).Ref());
  return text;
}

Date ParseXMLDate(UTF8Ref text) {
  if (text.Length() < 10) throw InvalidDateTimeString();
  return Date(static_cast<std::uint8_t>(FieldAt(text, 8, 2)), FieldAt(text, 5, 2), FieldAt(text, 0, 4));
}
