// The root server's HTTP requester: every outgoing request of its gathering,
// download, upload and notification code gets a fresh HTTP client whose
// options come from the server's settings as they are at that moment (user
// agent, proxy, download throttle) and, for HTTPS, host verification and the
// server signing certificate as TLS client certificate. One requester serves
// every thread: a request shares nothing but the requester's read-only copies.
#pragma once

#include "RootServer/ClientCertificateSet.h"
#include "Shared/Portable/Pipeline/EventInterruptor.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Zendrel/HTTP/HTTPRequestOptions.h"
#include "Shared/Portable/Zendrel/HTTP/HTTPRequestSender.h"
#include "Shared/Portable/Zendrel/HTTP/HTTPRequester.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateAndKey.h"

#include <memory>
#include <optional>

class DownloadThrottleSettingsProvider;
class Event;
class Interruptor;
class MastheadCache;

// The connection of one request: its options and the HTTP client reading
// them, with the client certificate set the options point into. It cannot
// move, since the client keeps a reference to the options.
struct ParentConnection {
  ParentConnection(UTF8Ref requestURL, std::optional<ClientCertificateSet> certificates,
                   const HTTPRequestOptions& requestOptions);
  ParentConnection(const ParentConnection&) = delete;
  ParentConnection& operator=(const ParentConnection&) = delete;

  AutoUString<UTF8> url;
  std::optional<ClientCertificateSet> clientCertificates;
  HTTPRequestOptions options;
  HTTPRequestSender sender;
};

class RelayHTTPRequester : public HTTPRequester {
public:
  // Copies the certificate and key of the server signing key. The settings,
  // the stop event and the masthead cache must outlive the requester.
  RelayHTTPRequester(DownloadThrottleSettingsProvider& downloadSettings, const CertificateAndKey& serverSigningKey,
                     Event& stopEvent, MastheadCache& masthead);

  // The relay argument is the interruptor of the request (null: the server's
  // stop event ends it), relay flag 1 marks a request to a downstream
  // computer (it goes through the proxy only when the proxy settings allow
  // that), relay flag 2 makes the request
  // require TLS 1.2 when the masthead does. Of the caller's options these
  // override the requester's: a byte range, a no-progress time-out that is not
  // 0, the verify-peer flag always, a CA file with its verify-host flag and
  // callback, and the keep-socket flag. A URL without a scheme raises
  // NoSchemeError; transfer failures and a stop raise as the HTTP client does.
  void Request(UTF8Ref method, UTF8Ref url, HTTPResponseReceiver& receiver, DataReader& body, std::uint64_t length,
               const HTTPHeaderMap& headers, void* relayArgument, std::uint8_t relayFlag1, std::uint8_t relayFlag2,
               const HTTPRequestOptions& options) override;

  // The connection of one request, with the requester's options for it. A
  // client key file that exists but cannot be read or opened raises; missing
  // files leave the request without a client certificate.
  std::unique_ptr<ParentConnection> MakeConnection(UTF8Ref url, Interruptor* interruptor, bool downstream,
                                                   bool mastheadTLS);

private:
  DownloadThrottleSettingsProvider& downloadSettings_;
  EventInterruptor stopInterruptor_;
  CertificateAndKey serverSigningKey_;
  MastheadCache& masthead_;
};
