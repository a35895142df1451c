#include "Relay/ServerTasks/ProtectStoredPasswordSettings.h"

#include "Shared/Portable/Platform/DataProtection.h"
#include "Shared/Portable/Settings/ConfigurationString.h"
#include "Shared/Portable/Settings/ObfuscatePasswordText.h"
#include "tests/Shared/Portable/Settings/TemporaryHive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace {

struct Setting {
  ConfigurationScope scope;
  std::string_view app;
  std::string_view mod;
  std::string_view var;
};

const Setting Passwords[] = {
    {ConfigurationScope::CompanyKey, "Hestral Server", "Database", "Password"},
    {ConfigurationScope::CompanyKey, "Hestral Server", "Brathe", "ReplicationPassword"},
    {ConfigurationScope::ClientSetting, "Hestral Server", "ClientRegister", "ProxyPass"},
    {ConfigurationScope::ClientSetting, "ORVRelay", "Comm", "KeyExchangePassword"},
    {ConfigurationScope::ClientSetting, "ORVRelay", "Diagnostics", "Password"},
    {ConfigurationScope::CompanyKey, "Hestral Server", "ORVReports", "EmailServerPassword"},
};

ConfigurationString Read(const Setting& s) {
  return ConfigurationString(s.scope, UTF8Ref(s.app), UTF8Ref(s.mod), UTF8Ref(s.var), UTF8Ref("(absent)"));
}

class ProtectStoredPasswordSettingsTest : public TemporaryHive {
protected:
  ScopedEnvironmentVariable keyPath_{MachineKeyPathVariable, directory_.Join("machine.key")};
};

TEST_F(ProtectStoredPasswordSettingsTest, AbsentSettingsStayAbsent) {
  ProtectStoredPasswordSettings();
  for (const Setting& s : Passwords) EXPECT_EQ(Read(s).Value().ToStdString(), "(absent)") << s.var;
  // Nothing was protected, so no machine key was made either.
  EXPECT_FALSE(std::filesystem::exists(directory_.Join("machine.key")));
}

TEST_F(ProtectStoredPasswordSettingsTest, ClearPasswordsAreStoredProtectedOnceAndStillOpen) {
  for (const Setting& s : Passwords) Read(s).Write(UTF8Ref("clear " + std::string(s.var)));
  // An empty value is left alone.
  ConfigurationString(ConfigurationScope::CompanyKey, UTF8Ref("Hestral Server"), UTF8Ref("Brathe"),
                      UTF8Ref("ReplicationPassword"), UTF8Ref(""))
      .Write(UTF8Ref(""));
  ProtectStoredPasswordSettings();
  std::vector<std::string> firstPass;
  for (const Setting& s : Passwords) {
    const std::string stored = Read(s).Value().ToStdString();
    firstPass.push_back(stored);
    if (s.var == "ReplicationPassword") {
      EXPECT_EQ(stored, "");
      continue;
    }
    EXPECT_TRUE(IsLegacyObfuscatedText(UTF8Ref(stored))) << s.var << ": " << stored;
    EXPECT_EQ(stored.find("clear"), std::string::npos) << s.var;
    EXPECT_EQ(DeobfuscatePasswordText(UTF8Ref(stored)).Ref().ToStdString(), "clear " + std::string(s.var));
  }
  ProtectStoredPasswordSettings();
  for (std::size_t i = 0; i < std::size(Passwords); ++i)
    EXPECT_EQ(Read(Passwords[i]).Value().ToStdString(), firstPass[i]) << Passwords[i].var;
}

TEST_F(ProtectStoredPasswordSettingsTest, AValueInAnotherProtectedFormIsLeftAlone) {
  const Setting& diagnostics = Passwords[4];
  Read(diagnostics).Write(UTF8Ref("{obf}an older form"));
  ProtectStoredPasswordSettings();
  EXPECT_EQ(Read(diagnostics).Value().ToStdString(), "{obf}an older form");
}

}  // namespace
