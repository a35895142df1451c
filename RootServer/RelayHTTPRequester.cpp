#include "RootServer/RelayHTTPRequester.h"

#include "RootServer/MastheadCache.h"
#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/DownloadManager/DownloadThrottleSettingsProvider.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Logging/TimingScope.h"
#include "Shared/Portable/Net/HTTPHeaderMap.h"
#include "Shared/Portable/Net/HTTPServerLogger.h"
#include "Shared/Portable/Net/MaskURLForLog.h"
#include "Shared/Portable/Net/URLInfo.h"
#include "Shared/Portable/Pipeline/DataReader.h"
#include "Shared/Portable/Settings/ConfigurationString.h"
#include "Shared/Portable/Zendrel/HTTP/ParentRelayConfiguration.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

constexpr std::uint8_t MaximumThrottlePercentage = 100;

void SendRequestHeader(HTTPRequestReceiver& request, UTF8Ref name, UTF8Ref value) {
  DataReceiver::ReceiveAll(request.StartHeader(name), value.AsData());
  request.EndHeader();
}

// The URL as logged keeps no password or token of its query or user part.
void AuditHostVerification(const URLInfo& url) {
  if (!IsLogCategoryEnabled("audit-ssl")) return;
  AutoUString<UTF8> text(UTF8Ref("Enabling Host verification for connection with url "));
  text.Append(MaskURLForLog(url).Ref());
  GetHTTPServerLogger().AuditSSL(text.Ref());
}

// The caller's choices that win over the requester's own.
void ApplyCallerOptions(HTTPRequestOptions& target, const HTTPRequestOptions& caller) {
  if (!caller.range.Empty()) target.range = caller.range;
  if (caller.inactivityTimeout != 0) target.inactivityTimeout = caller.inactivityTimeout;
  target.verifyPeer = caller.verifyPeer;
  if (caller.caFile) {
    target.caFile = caller.caFile;
    target.verifyHost = caller.verifyHost;
    target.verifyCallback = caller.verifyCallback;
    target.verifyCallbackData = caller.verifyCallbackData;
  }
  if (caller.keepSocket) {
    target.keepSocket = true;
    target.keepConnection = true;
  }
}

}  // namespace

ParentConnection::ParentConnection(UTF8Ref requestURL, std::optional<ClientCertificateSet> certificates,
                                   const HTTPRequestOptions& requestOptions)
    : url(requestURL), clientCertificates(std::move(certificates)), options(requestOptions), sender(options) {}

RelayHTTPRequester::RelayHTTPRequester(DownloadThrottleSettingsProvider& downloadSettings,
                                       const CertificateAndKey& serverSigningKey, Event& stopEvent,
                                       MastheadCache& masthead)
    : downloadSettings_(downloadSettings),
      stopInterruptor_(stopEvent),
      serverSigningKey_(serverSigningKey.certificate.get(), serverSigningKey.key.get()),
      masthead_(masthead) {}

void RelayHTTPRequester::Request(UTF8Ref method, UTF8Ref url, HTTPResponseReceiver& receiver, DataReader& body,
                                 std::uint64_t length, const HTTPHeaderMap& headers, void* relayArgument,
                                 std::uint8_t relayFlag1, std::uint8_t relayFlag2,
                                 const HTTPRequestOptions& options) {
  AutoUString<UTF8> scopeName(method);
  scopeName.Append(UTF8Ref(" "));
  scopeName.Append(MaskURLForLog(URLInfo(url)).Ref());
  const TimingScope timing(scopeName.Ref());
  const std::unique_ptr<ParentConnection> connection =
      MakeConnection(url, static_cast<Interruptor*>(relayArgument), relayFlag1 != 0, relayFlag2 != 0);
  ApplyCallerOptions(connection->options, options);

  HTTPRequestSender& sender = connection->sender;
  sender.StartRequest(method, connection->url.Ref());
  for (auto position = headers.Begin(); !position.AtEnd(); position.Next())
    SendRequestHeader(sender, position.Name(), position.Value());
  WriteDownloadThrottleHeaders(sender, connection->options.throttle);
  DataReader::CopyTo(body, sender.StartBody(length));
  sender.EndRequest();
  sender.SendTo(receiver);
}

std::unique_ptr<ParentConnection> RelayHTTPRequester::MakeConnection(UTF8Ref url, Interruptor* interruptor,
                                                                     bool downstream, bool mastheadTLS) {
  HTTPRequestOptions options;
  options.throttle = downloadSettings_.GetThrottleSettings();
  options.throttle.dynamicPercentage = std::min(options.throttle.dynamicPercentage, MaximumThrottlePercentage);
  options.userAgent = AutoUString<UTF8>(ConfigurationString(ConfigurationScope::ClientSetting, UTF8Ref("GatherService"),
                                                            UTF8Ref("ForwardGet"), UTF8Ref("UserAgentOverride"),
                                                            UTF8Ref("Orvane 9.5.12.68"))
                                            .Value());
  options.interruptor = interruptor != nullptr ? interruptor : &stopInterruptor_;

  ParentRelayConfiguration proxy;
  options.proxy = BuildProxyString(proxy, downstream);
  options.noProxy = AutoUString<UTF8>(proxy.GetExceptionList());
  options.proxyTunnel = proxy.UseSecureTunnel();
  options.proxyAuthMethods = AutoUString<UTF8>(proxy.GetAuthMethodsAllowed());

  std::optional<ClientCertificateSet> certificates;
  const URLInfo info(url);
  if (EqualsIgnoringCase(info.GetScheme(), UTF8Ref("https"))) {
    AuditHostVerification(info);
    options.verifyPeer = true;
    options.verifyHost = true;
    certificates = MastheadRequiresTLS12(masthead_) ? LoadClientCertificateSet() : LoadLegacyClientCertificateSet();
    if (certificates) {
      options.extraChainCertificate = certificates->authorityCertificate.get();
      options.clientCertificate = serverSigningKey_.certificate.get();
      options.clientKey = serverSigningKey_.key.get();
    }
  }
  if (mastheadTLS) options.tls12Only = MastheadRequiresTLS12(masthead_);

  return std::make_unique<ParentConnection>(url, std::move(certificates), options);
}
