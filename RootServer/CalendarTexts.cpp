#include "RootServer/CalendarTexts.h"

#include "Shared/Portable/Dates/CalendarTables.h"

#include <cstdint>

namespace {

std::array<UTF8Ref, 12> Fill(UTF8Ref (*text)(std::uint32_t)) {
  std::array<UTF8Ref, 12> table;
  for (std::uint32_t month = 1; month <= 12; ++month) table[month - 1] = text(month);
  return table;
}

}  // namespace

const std::array<UTF8Ref, 12>& MonthAbbreviations() {
  static const std::array<UTF8Ref, 12> table = Fill(&MonthName);
  return table;
}

const std::array<UTF8Ref, 12>& MonthNumberTexts() {
  static const std::array<UTF8Ref, 12> table = Fill(&MonthNumberText);
  return table;
}
