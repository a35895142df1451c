#include "Shared/Portable/Net/HTTPDate.h"

#include "Shared/Portable/Dates/DateFormatting.h"
#include "Shared/Portable/Dates/TimeZone.h"
#include "Shared/Portable/Platform/Clocks.h"
#include "Shared/Portable/Text/TextExceptions.h"

AutoUString<UTF8> FormatHTTPDateAt(std::int64_t microsecondsSinceEpoch, bool httpForm) {
  // "Thu, 01 Jan 1970 00:00:00 +0000": the weekday takes 5 bytes, the zone 5.
  FixedCapacityText<31> text;
  try {
    text = FormatDateTimeMicroseconds(microsecondsSinceEpoch, TimeZone(0));
  } catch (const DataOverflow&) {
    return {};
  } catch (const ConstDataCapacityExceeded&) {
    return {};
  }
  const std::string_view view = text.View();
  if (view.size() != 31) return {};
  AutoUString<UTF8> result;
  if (httpForm) {
    result.Append(UTF8Ref(view.substr(0, 26)));
    result.Append("GMT");
  } else {
    result.Append(UTF8Ref(view.substr(5)));
  }
  return result;
}

AutoUString<UTF8> FormatHTTPDate(bool httpForm) { return FormatHTTPDateAt(GetCurrentUniversalTime(), httpForm); }
