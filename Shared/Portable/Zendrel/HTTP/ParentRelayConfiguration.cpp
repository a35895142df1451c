#include "Shared/Portable/Zendrel/HTTP/ParentRelayConfiguration.h"

#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Settings/ObfuscatePasswordText.h"
#include "Shared/Portable/Zendrel/HTTP/HTTPRequester.h"

#include <string>
#include <string_view>

namespace {

constexpr ConfigurationScope ProxyScope = ConfigurationScope::ClientSetting;
constexpr std::string_view ProxyApp = "Hestral Server";
constexpr std::string_view ProxyModule = "ClientRegister";

ConfigurationString ProxyText(std::string_view var, std::string_view defaultValue) {
  return ConfigurationString(ProxyScope, UTF8Ref(ProxyApp), UTF8Ref(ProxyModule), UTF8Ref(var),
                             UTF8Ref(defaultValue));
}

ConfigurationNumber ProxyNumber(std::string_view var, std::uint32_t defaultValue) {
  return ConfigurationNumber(ProxyScope, UTF8Ref(ProxyApp), UTF8Ref(ProxyModule), UTF8Ref(var), defaultValue);
}

void LogDebug(std::string_view first, std::string_view second) {
  if (IsLogCategoryEnabled("debug")) LogLine("debug") << UTF8Ref(first) << UTF8Ref(second);
}

}  // namespace

std::string ProxyServerWithoutCredentials(std::string_view server) {
  const std::size_t schemeEnd = server.find("://");
  const std::size_t hostStart = schemeEnd == std::string_view::npos ? 0 : schemeEnd + 3;
  const std::size_t at = server.rfind('@');
  if (at == std::string_view::npos || at < hostStart) return std::string(server);
  return std::string(server.substr(0, hostStart)).append(server.substr(at + 1));
}

ParentRelayConfiguration::ParentRelayConfiguration()
    : proxyUser_(ProxyText("ProxyUser", "")),
      proxyPassword_(ProxyText("ProxyPass", "")),
      proxyServer_(ProxyText("ProxyServer", "")),
      proxyPort_(ProxyNumber("ProxyPort", 80)),
      exceptionList_(ProxyText("ProxyExceptionList", "127.0.0.1,localhost")),
      authMethods_(ProxyText("ProxyAuthMethodsAllowed", "")),
      parentRelay_(ConfigurationScope::HiddenClientSetting, UTF8Ref("Relay"), UTF8Ref("Control"), UTF8Ref("Server1"),
                   UTF8Ref("")),
      useForDownstream_(ProxyNumber("ProxyUseForDownstreamComm", 0)),
      secureTunnel_(ProxyNumber("ProxySecureTunnel", 0)) {}

UTF8Ref ParentRelayConfiguration::GetProxyPassword() {
  if (!passwordReady_) {
    ComputeProxyPassword();
    passwordReady_ = true;
  }
  return clearPassword_.Ref();
}

void ParentRelayConfiguration::ComputeProxyPassword() {
  clearPassword_.Clear();
  if (proxyPassword_.Value().Empty()) return;
  if (!IsLegacyObfuscatedText(proxyPassword_.Value())) {
    const AutoUString<UTF8> protectedText = ObfuscatePasswordText(proxyPassword_.Value());
    proxyPassword_.Write(protectedText.Ref());
  }
  if (!proxyPassword_.Value().Empty()) clearPassword_ = DeobfuscatePasswordText(proxyPassword_.Value());
}

AutoUString<UTF8> BuildProxyString(ProxyInfo& proxy, bool downstream) {
  if (downstream && !proxy.UseForDownstream()) return {};
  if (proxy.GetProxyServer().Empty()) return {};
  AutoUString<UTF8> server(proxy.GetProxyServer());
  server.Append(UTF8Ref(":"));
  server.Append(UTF8Ref(std::to_string(proxy.GetProxyPort())));

  LogDebug("The currently configured proxy server is: ", ProxyServerWithoutCredentials(server.View()));
  const UTF8Ref exceptions = proxy.GetExceptionList();
  LogDebug("Actually used proxy server depends on the proxy exception list which is: ",
           exceptions.Empty() ? std::string_view("empty") : exceptions.View());
  const UTF8Ref methods = proxy.GetAuthMethodsAllowed();
  LogDebug("Proxy authentication methods allowed are: ", methods.Empty() ? std::string_view("all") : methods.View());
  LogDebug(proxy.UseForDownstream() ? "You can " : "You can't ", "use the proxy for downstream");
  LogDebug(proxy.UseSecureTunnel() ? "The proxy uses " : "The proxy doesn't use ", "secure channel");

  const UTF8Ref user = proxy.GetProxyUser();
  if (!user.Empty() && !proxy.GetProxyPassword().Empty()) {
    LogDebug("Proxy user: ", user.View());
    return MakeProxyCredentialText(user, proxy.GetProxyPassword(), server.Ref());
  }
  return server;
}

AutoUString<UTF8> BuildProxyString(bool downstream) {
  ParentRelayConfiguration configuration;
  return BuildProxyString(configuration, downstream);
}
