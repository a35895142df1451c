// What the gather service reports about one gathered site, and the interface
// through which other parts ask it. The root server's gather state answers
// under its own lock; a URL that names no site gives a status, not a failure.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>

struct SiteGatherStatus {
  AutoUString<UTF8> statusText;
  std::int32_t state = 0;
  std::uint32_t version = 0;
  std::int64_t value = 0;
  // Microseconds since 1970-01-01 UTC.
  std::int64_t lastRequestedTime = 0;
};

class SiteGatherStatusSource {
public:
  virtual ~SiteGatherStatusSource() = default;
  // Any thread.
  virtual SiteGatherStatus GetStatus(UTF8Ref gatherURL) = 0;
};
