#include "Shared/Portable/Settings/PasswordSettings.h"

#include "Shared/Portable/Ascii/CaseFolding.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<UTF8Ref, 8> PasswordSettingNames = {
    UTF8Ref("_ORVServer_Database_Password"),
    UTF8Ref("_Hestral Server_ClientRegister_ProxyPass"),
    UTF8Ref("_ORVRelay_Comm_KeyExchangePassword"),
    UTF8Ref("_ORVRelay_Comm_OneTimeKeyExchangePasswords"),
    UTF8Ref("_ORVClient_Comm_ProxyPass"),
    UTF8Ref("_ORVRelay_Diagnostics_Password"),
    UTF8Ref("_ORVClient_SecureRegistration"),
    UTF8Ref("EmailServerPassword"),
};

}  // namespace

bool IsPasswordSettingName(UTF8Ref name) noexcept {
  return std::any_of(PasswordSettingNames.begin(), PasswordSettingNames.end(),
                     [name](UTF8Ref known) { return EqualsIgnoringCase(name, known); });
}
