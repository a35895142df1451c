#include "Shared/Portable/Tasks/PeriodicTask.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Platform/Clocks.h"
#include "Shared/Portable/Settings/ConfigurationNumber.h"

#include <algorithm>
#include <cstdint>
#include <limits>

void PeriodicTask::ComputeNextDue() {
  ORV_REQUIRE(unit != 0);
  constexpr std::uint64_t largestSetting = std::numeric_limits<std::uint32_t>::max();
  constexpr auto latest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  const auto defaultSetting = static_cast<std::uint32_t>(std::min(defaultInterval / unit, largestSetting));
  const ConfigurationNumber setting(ConfigurationScope::ClientSetting, section, subsection, valueName,
                                    defaultSetting);
  // Hours counted in a 32-bit setting overflow a signed microsecond count:
  // such an interval saturates rather than wrapping into the past.
  const std::int64_t now = GetMonotonicTime();
  const std::uint64_t room = latest - static_cast<std::uint64_t>(now);
  const std::uint64_t units = setting.Value();
  const std::uint64_t interval = units > room / unit ? room : units * unit;
  nextDue = now + static_cast<std::int64_t>(std::min(interval, room));
}
