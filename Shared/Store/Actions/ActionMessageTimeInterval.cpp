#include "Shared/Store/Actions/ActionMessageTimeInterval.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"

#include <array>
#include <string_view>

namespace {

struct Interval {
  std::string_view text;
  std::int64_t seconds;
};

constexpr std::array<Interval, 21> Intervals = {{
    {"1 minute", 60},       {"2 minutes", 120},     {"3 minutes", 180},   {"4 minutes", 240},
    {"5 minutes", 300},     {"10 minutes", 600},    {"15 minutes", 900},  {"30 minutes", 1800},
    {"1 hour", 3600},       {"2 hours", 7200},      {"4 hours", 14400},   {"6 hours", 21600},
    {"8 hours", 28800},     {"12 hours", 43200},    {"1 day", 86400},     {"2 days", 172800},
    {"3 days", 259200},     {"5 days", 432000},     {"7 days", 604800},   {"15 days", 1296000},
    {"30 days", 2592000},
}};

constexpr std::array<std::string_view, 21> Relevances = {
    "minute",      " 2 * minute", " 3 * minute", " 4 * minute", " 5 * minute", "10 * minute", "15 * minute",
    "30 * minute", "hour",        " 2 * hour",   " 4 * hour",   " 6 * hour",   " 8 * hour",   "12 * hour",
    "day",         " 2 * day",    " 3 * day",    " 5 * day",    " 7 * day",    "15 * day",    "30 * day"};

}  // namespace

std::uint32_t IntervalCodeFromText(UTF8Ref text) noexcept {
  for (std::uint32_t code = 0; code < Intervals.size(); ++code)
    if (Intervals[code].text == text.View()) return code;
  return 0;
}

std::int64_t IntervalCodeToDuration(std::uint32_t code) noexcept {
  return (code < Intervals.size() ? Intervals[code].seconds : Intervals[0].seconds) * 1000000;
}

std::uint32_t IntervalCodeFromDuration(std::int64_t microseconds) noexcept {
  for (std::uint32_t code = 0; code < Intervals.size(); ++code)
    if (Intervals[code].seconds * 1000000 == microseconds) return code;
  return 0;
}

UTF8Ref IntervalCodeToText(std::uint32_t code) noexcept {
  return UTF8Ref(code < Intervals.size() ? Intervals[code].text : Intervals[0].text);
}

UTF8Ref IntervalCodeRelevance(std::uint32_t code) {
  ORV_REQUIRE(code < Relevances.size());
  return UTF8Ref(Relevances[code]);
}
