#include "Shared/Portable/Dates/DayOfWeekFromName.h"

#include "Shared/Portable/Dates/CalendarTables.h"

std::uint32_t DayOfWeekFromName(UTF8Ref name) noexcept {
  for (std::uint32_t day = 0; day < 7; ++day)
    if (name == DayOfWeekName(day)) return day;
  return 0;
}
