// The time stamp of every log file line: the current local time in the HTTP
// date form with the zone offset, "Wed, 16 Dec 2026 14:03:15 +0100". The zone
// is read at each call, so stamps follow a change of daylight saving time.
#pragma once

#include "Shared/Portable/Text/FixedCapacityText.h"

FixedCapacityText<31> FormatLogTimeStamp();
