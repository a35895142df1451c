#include "Relay/ServerTasks/ProtectStoredPasswordSettings.h"

#include "Shared/Portable/Settings/ConfigurationString.h"
#include "Shared/Portable/Settings/ObfuscatePasswordText.h"

#include <string_view>

namespace {

struct PasswordSetting {
  ConfigurationScope scope;
  std::string_view app;
  std::string_view mod;
  std::string_view var;
};

constexpr PasswordSetting StoredPasswordSettings[] = {
    {ConfigurationScope::CompanyKey, "Hestral Server", "Database", "Password"},
    {ConfigurationScope::CompanyKey, "Hestral Server", "Brathe", "ReplicationPassword"},
    {ConfigurationScope::ClientSetting, "Hestral Server", "ClientRegister", "ProxyPass"},
    {ConfigurationScope::ClientSetting, "ORVRelay", "Comm", "KeyExchangePassword"},
    {ConfigurationScope::ClientSetting, "ORVRelay", "Diagnostics", "Password"},
    {ConfigurationScope::CompanyKey, "Hestral Server", "ORVReports", "EmailServerPassword"},
};

}  // namespace

void ProtectPasswordSetting(ConfigurationScope scope, UTF8Ref app, UTF8Ref mod, UTF8Ref var) {
  ConfigurationString setting(scope, app, mod, var, UTF8Ref(""));
  if (setting.Value().Empty() || IsLegacyObfuscatedText(setting.Value())) return;
  const AutoUString<UTF8> protectedText = ObfuscatePasswordText(setting.Value());
  setting.Write(protectedText.Ref());
}

void ProtectStoredPasswordSettings() {
  for (const PasswordSetting& s : StoredPasswordSettings)
    ProtectPasswordSetting(s.scope, UTF8Ref(s.app), UTF8Ref(s.mod), UTF8Ref(s.var));
}
