#include "RootServer/MaintenanceToolNames.h"

#include <charconv>

namespace {

constexpr std::int64_t MicrosecondsPerDay = 86'400'000'000;

std::uint32_t DefaultCleanupAgeDays() {
  std::uint32_t days = 0;
  std::from_chars(DefaultCleanupAgeDaysText.data(), DefaultCleanupAgeDaysText.data() + DefaultCleanupAgeDaysText.size(),
                  days);
  return days;
}

}  // namespace

DateTime CleanupCutoff(const DateTime& now, std::optional<std::uint32_t> ageDays) {
  const std::int64_t age = static_cast<std::int64_t>(ageDays.value_or(DefaultCleanupAgeDays())) * MicrosecondsPerDay;
  return DateTime(now.MicrosecondsSinceEpoch() - age, now.zone);
}
