#include "Shared/Store/ContentItems/SourceReleaseDate.h"

#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"

#include <array>
#include <cstdio>
#include <string>

namespace {

constexpr std::array<const char*, 12> MonthAbbreviations = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// "dd Mon yyyy", a one-digit day padded first.
std::optional<Date> ParseDayMonthYear(std::string text) {
  if (text.size() == 10) text = std::string(1, '0') + text;
  if (text.size() != 11 || !IsDigit(text[0]) || !IsDigit(text[1]) || text[2] != ' ' || text[6] != ' ') return std::nullopt;
  for (std::size_t i = 7; i < 11; ++i)
    if (!IsDigit(text[i])) return std::nullopt;
  for (std::uint32_t month = 0; month < MonthAbbreviations.size(); ++month) {
    if (text.compare(3, 3, MonthAbbreviations[month]) != 0) continue;
    const auto day = static_cast<std::uint8_t>((text[0] - '0') * 10 + (text[1] - '0'));
    const auto year = static_cast<std::uint32_t>(std::stoul(text.substr(7, 4)));
    return Date(day, month + 1, year);
  }
  return std::nullopt;
}

std::optional<Date> ParseSlashForm(const std::string& text) {
  unsigned short month = 0;
  unsigned short day = 0;
  unsigned int year = 0;
  if (std::sscanf(text.c_str(), "%hu/%hu/%u", &month, &day, &year) != 3) return std::nullopt;
  if (month == 0 || day == 255) return std::nullopt;
  return Date(static_cast<std::uint8_t>(day), month, year);
}

}  // namespace

std::optional<Date> ParseSourceReleaseDate(UTF8Ref text) {
  const std::string copy = text.ToStdString();
  if (const auto date = ParseDayMonthYear(copy)) return date;
  return ParseSlashForm(copy);
}

AutoUString<UTF8> FormatSourceReleaseDate(const Date& date) {
  return FormatUString("{month}/{day}/{year}", FormatDecimalU32(date.month, 1), FormatDecimalU32(date.day, 1),
                       FormatDecimalU32(date.year, 1));
}
