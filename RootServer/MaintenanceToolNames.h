// Names under which the maintenance tools store their start times, and the
// default age of the server's clean-up of old content, actions and files.
// Each start-time name is the prefix followed by what identifies the run.
#pragma once

#include "Shared/Portable/Dates/DateTime.h"

#include <cstdint>
#include <optional>
#include <string_view>

inline constexpr std::string_view AuditTrailCleanerStartTimePrefix = "AuditTrailStartTime_";
inline constexpr std::string_view ComputerRemoverStartTimePrefix = "ComputerRemoverStartTime_";
inline constexpr std::string_view PropertyIDMapperStartTimePrefix = "PropertyIDMapperStartTime_";

// Days, used when no age is configured.
inline constexpr std::string_view DefaultCleanupAgeDaysText = "180";

// The instant before which the clean-up removes things: now minus the age in
// days, the default age when none is configured.
DateTime CleanupCutoff(const DateTime& now, std::optional<std::uint32_t> ageDays);
