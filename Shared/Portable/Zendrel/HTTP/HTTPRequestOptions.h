// The options of one outgoing HTTP request. A default-made record holds the
// system's defaults (connect time-out from its setting, peer and host checks
// on, redirects followed); callers adjust fields before the request. Pointers
// and certificates are not owned: they must outlive every request made with
// the record.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <optional>
#include <string>

class Interruptor;
class ProgressReceiver;
struct x509_st;
struct x509_store_ctx_st;
struct evp_pkey_st;

// What a download asks of the server's throttle; the request carries it as
// headers. Only dynamicEnabled changes what the client itself does: it offers
// the back channel of arrival times.
struct DownloadThrottleRequest {
  std::int64_t bytesPerSecond = 0;  // 0: no throttling asked
  AutoUString<UTF8> throttleGroup;
  bool dynamicEnabled = false;
  std::int64_t dynamicMaxBytesPerSecond = 0;
  std::int64_t dynamicMinBytesPerSecond = 0;
  std::uint8_t dynamicPercentage = 0;
};

// Replaces the TLS library's verification of the server's certificate chain:
// true accepts the chain.
using TLSVerifyCallback = bool (*)(x509_store_ctx_st* storeContext, void* userData);

struct HTTPRequestOptions {
  HTTPRequestOptions();

  AutoUString<UTF8> userAgent;
  // Without it a request through a proxy carries "Connection: close".
  bool keepConnection = false;
  std::int64_t connectTimeout;                  // microseconds
  std::int64_t inactivityTimeout = 30'000'000;  // microseconds; 0 never times out
  AutoUString<UTF8> range;                      // byte range asked for, when not empty
  Interruptor* interruptor;
  DownloadThrottleRequest throttle;
  AutoUString<UTF8> userName;
  AutoUString<UTF8> password;
  std::optional<std::string> caFile;  // trusted authorities; none: the system's
  x509_st* clientCertificate = nullptr;
  x509_st* extraChainCertificate = nullptr;
  evp_pkey_st* clientKey = nullptr;
  TLSVerifyCallback verifyCallback = nullptr;
  void* verifyCallbackData = nullptr;
  bool verifyPeer = true;
  bool verifyHost = true;
  x509_st* trustedCertificate = nullptr;  // added to the authorities of the connection
  // "{server}" or "{user}:{pass}@{server}" with user and password
  // percent-encoded.
  AutoUString<UTF8> proxy;
  bool proxyTunnel = false;
  AutoUString<UTF8> noProxy;
  // Comma-separated: basic, digest, negotiate, ntlm, digest_ie; empty: all
  // but digest_ie.
  AutoUString<UTF8> proxyAuthMethods;
  ProgressReceiver* progressReceiver;
  bool followRedirects = true;
  bool tls12Only = false;
  std::uint32_t httpsMode = 3;
  // The transfer library may not close its socket itself.
  bool keepSocket = false;
};
