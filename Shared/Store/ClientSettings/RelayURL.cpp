#include "Shared/Store/ClientSettings/RelayURL.h"

#include "Shared/Portable/Net/ParseIPAddress.h"
#include "Shared/Portable/Net/URLBuilder.h"
#include "Shared/Portable/Net/URLInfo.h"

AutoUString<UTF8> MakeRelayURL(UTF8Ref address, const URLInfo& base) {
  URLBuilder builder;
  builder.SetScheme("http");
  const IPAddress literal = TryParseIPAddress(address);
  if (literal.isValid && literal.isIPv6) {
    // The builder puts the bare IPv6 address in brackets.
    builder.SetHost(address);
    builder.SetPort(base.GetPort());
  } else {
    builder.SetAuthority(address);
    if (!builder.Host() || builder.Host()->Empty()) builder.SetHost(base.GetHost());
    if (!builder.Port()) builder.SetPort(base.GetPort());
  }
  builder.SetPathText(base.GetPath());
  return builder.GetURL();
}
