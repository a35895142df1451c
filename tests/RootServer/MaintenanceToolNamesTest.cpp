#include "RootServer/MaintenanceToolNames.h"

#include <gtest/gtest.h>

TEST(MaintenanceToolNamesTest, CutoffLiesTheAgeInDaysBeforeNow) {
  const DateTime now(Date(1, 3, 2026), TimeOfDay(12, 30, 15), TimeZone(3600));
  // No configured age: 180 days, counted in whole days across the leap-free
  // February and in the time's own zone.
  const DateTime byDefault = CleanupCutoff(now, std::nullopt);
  EXPECT_EQ(now.DifferenceInSeconds(byDefault), 180 * 86'400);
  EXPECT_TRUE(byDefault.Equals(DateTime(Date(2, 9, 2025), TimeOfDay(12, 30, 15), TimeZone(3600))));
  EXPECT_EQ(byDefault.zone, now.zone);

  EXPECT_EQ(now.DifferenceInSeconds(CleanupCutoff(now, 1)), 86'400);
  EXPECT_TRUE(CleanupCutoff(now, 0).Equals(now));
}

TEST(MaintenanceToolNamesTest, StartTimeNamesEndWithTheSeparator) {
  for (const std::string_view prefix :
       {AuditTrailCleanerStartTimePrefix, ComputerRemoverStartTimePrefix, PropertyIDMapperStartTimePrefix}) {
    SCOPED_TRACE(prefix);
    EXPECT_TRUE(prefix.ends_with("StartTime_"));
  }
}
