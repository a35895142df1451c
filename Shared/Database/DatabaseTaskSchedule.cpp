#include "Shared/Database/DatabaseTaskSchedule.h"

#include "Shared/Portable/Ascii/TextOperations.h"
#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Dates/DayOfWeekFromName.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"

#include <vector>

bool DatabaseTaskScheduleRule::IsDue(const DateTime& localNow, std::uint32_t windowSeconds) const {
  if (hour >= 24 || minute >= 60) return false;
  if (weekday != localNow.date.DayOfWeek()) return false;
  const DateTime scheduled(localNow.date, TimeOfDay(hour, minute, 0), localNow.zone);
  if (localNow.Compare(scheduled)) return false;
  return localNow.DifferenceInSeconds(scheduled) < 2 * static_cast<std::int64_t>(windowSeconds);
}

DatabaseTaskScheduleRule ParseDatabaseTaskScheduleRule(UTF8Ref rule) {
  const auto malformed = [&] {
    return MalformedDatabaseTaskSchedule(
        FormatUString("Database task schedule rule '{rule}' is not well formed", rule).Ref());
  };
  if (rule.Length() < 4) throw malformed();

  const std::vector<UTF8Ref> parts = SplitText(UTF8Ref(rule.begin + 3, rule.end), UTF8Ref(":"), true, false);
  if (parts.size() != 2) throw malformed();

  DatabaseTaskScheduleRule parsed;
  parsed.weekday = DayOfWeekFromName(UTF8Ref(rule.begin, rule.begin + 3));
  parsed.hour = static_cast<std::uint8_t>(ParseUnsigned32(parts[0]) % 255);
  parsed.minute = static_cast<std::uint8_t>(ParseUnsigned32(parts[1]) % 255);
  return parsed;
}
