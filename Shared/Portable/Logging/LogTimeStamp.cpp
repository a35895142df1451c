#include "Shared/Portable/Logging/LogTimeStamp.h"

#include "Shared/Portable/Dates/DateFormatting.h"
#include "Shared/Portable/Dates/DateTime.h"

FixedCapacityText<31> FormatLogTimeStamp() { return FormatDateTime(DateTime::NowLocal()); }
