#include "Shared/Portable/Settings/PasswordSettings.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(PasswordSettings, ThePasswordNamesMatchWithoutCaseAndNothingElse) {
  const struct {
    std::string_view name;
    bool isPassword;
  } cases[] = {
      {"_ORVServer_Database_Password", true},
      {"_Hestral Server_ClientRegister_ProxyPass", true},
      {"_ORVRelay_Comm_KeyExchangePassword", true},
      {"_ORVRelay_Comm_OneTimeKeyExchangePasswords", true},
      {"_ORVClient_Comm_ProxyPass", true},
      {"_ORVRelay_Diagnostics_Password", true},
      {"_ORVClient_SecureRegistration", true},
      {"EmailServerPassword", true},
      // The registry sees these as the same names.
      {"emailserverpassword", true},
      {"_orvrelay_comm_keyexchangepassword", true},
      // Different names: no underscore, a prefix, an extension, nothing.
      {"ORVServer_Database_Password", false},
      {"_EmailServerPassword", false},
      {"_ORVServer_Database_Passwor", false},
      {"_ORVServer_Database_Password2", false},
      {"_ORVServer_Database_User", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsPasswordSettingName(c.name), c.isPassword) << c.name;
}

}  // namespace
