// Where a server's outgoing downloads learn the throttle they ask of the
// server they download from: the gather options implement it, and the HTTP
// requester of a server sends its answer as the throttle headers of every
// request. Asked anew for each request, so a changed setting applies to the
// next one.
#pragma once

#include "Shared/Portable/Zendrel/HTTP/HTTPRequestOptions.h"

class DownloadThrottleSettingsProvider {
public:
  virtual ~DownloadThrottleSettingsProvider() = default;

  virtual DownloadThrottleRequest GetThrottleSettings() = 0;
};
