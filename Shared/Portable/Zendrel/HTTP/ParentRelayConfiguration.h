// The server's web proxy and parent relay settings, read once when the object
// is built; build a new object to see later changes. The proxy password is
// stored protected: a clear one found in the settings is replaced there by its
// protected form the first time the password is asked for. An object has no
// lock: each thread builds and uses its own.
#pragma once

#include "Shared/Portable/Settings/ConfigurationNumber.h"
#include "Shared/Portable/Settings/ConfigurationString.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Zendrel/HTTP/ProxyInfo.h"

#include <string>
#include <string_view>

class ParentRelayConfiguration : public ProxyInfo {
public:
  ParentRelayConfiguration();

  UTF8Ref GetProxyServer() override { return proxyServer_.Value(); }
  UTF8Ref GetProxyUser() override { return proxyUser_.Value(); }
  // Works the clear password out on the first call and keeps it. A failure
  // to protect, store or open the stored password raises (ConfigurationString-
  // WriteError, the errors of ObfuscatePasswordText.h); the next call tries
  // again.
  UTF8Ref GetProxyPassword() override;
  std::int32_t GetProxyPort() override { return proxyPort_.SignedValue(); }
  UTF8Ref GetAuthMethodsAllowed() override { return authMethods_.Value(); }
  UTF8Ref GetExceptionList() override { return exceptionList_.Value(); }
  bool UseForDownstream() override { return useForDownstream_.Value() != 0; }
  bool UseSecureTunnel() override { return secureTunnel_.Value() != 0; }

  // The parent relay's address; empty when none is set.
  UTF8Ref GetParentRelay() const noexcept { return parentRelay_.Value(); }

private:
  void ComputeProxyPassword();

  bool passwordReady_ = false;
  AutoUString<UTF8> clearPassword_;
  ConfigurationString proxyUser_;
  ConfigurationString proxyPassword_;
  ConfigurationString proxyServer_;
  ConfigurationNumber proxyPort_;
  ConfigurationString exceptionList_;
  ConfigurationString authMethods_;
  ConfigurationString parentRelay_;
  ConfigurationNumber useForDownstream_;
  ConfigurationNumber secureTunnel_;
};

// The proxy text of one outgoing request for the HTTP client: empty for no
// proxy (none set, or a downstream request while the proxy is not used for
// those), else "{server}:{port}", with "{user}:{password}@" before it, both
// percent-encoded, when a user and a password are set. The settings go to the
// "debug" log with any credentials removed; the text itself holds the
// password and must never be logged.
AutoUString<UTF8> BuildProxyString(ProxyInfo& proxy, bool downstream);
// The same over the settings as they are now.
AutoUString<UTF8> BuildProxyString(bool downstream);

// A proxy server text without any user information written into it
// ("http://user:password@host:8080" gives "http://host:8080"): what may be logged.
std::string ProxyServerWithoutCredentials(std::string_view server);
