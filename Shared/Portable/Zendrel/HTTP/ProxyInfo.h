// The web proxy that outgoing connections go through, as every part that
// opens such connections sees it. The password is the clear one: it may be
// handed to the HTTP client, never logged or written anywhere.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>

class ProxyInfo {
public:
  virtual ~ProxyInfo() = default;

  // Empty: no proxy.
  virtual UTF8Ref GetProxyServer() = 0;
  virtual UTF8Ref GetProxyUser() = 0;
  virtual UTF8Ref GetProxyPassword() = 0;
  virtual std::int32_t GetProxyPort() = 0;
  // Comma-separated method names; empty allows every method.
  virtual UTF8Ref GetAuthMethodsAllowed() = 0;
  // Comma-separated hosts reached without the proxy.
  virtual UTF8Ref GetExceptionList() = 0;
  // Whether requests to downstream computers go through the proxy too.
  virtual bool UseForDownstream() = 0;
  virtual bool UseSecureTunnel() = 0;
};
