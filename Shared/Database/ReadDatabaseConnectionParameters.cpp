#include "Shared/Database/ReadDatabaseConnectionParameters.h"

#include "Shared/Portable/Registry/RegistryKey.h"
#include "Shared/Portable/Registry/RegistryValues.h"
#include "Shared/Portable/Settings/ObfuscatePasswordText.h"

#include <string>

namespace {

AutoUString<UTF8> ReadDatabaseSetting(UTF8Ref name, UTF8Ref defaultValue) {
  AutoUString<UTF8> text;
  if (!ReadRegistryString(HKEY_LOCAL_MACHINE, UTF8Ref(DatabaseSettingsKeyPath), name, text) || text.Ref().Empty()) {
    return AutoUString<UTF8>(defaultValue);
  }
  return text;
}

void StoreProtectedPassword(UTF8Ref stored) {
  const RegistryKey key = OpenExistingRegistryKey(HKEY_LOCAL_MACHINE, UTF8Ref(DatabaseSettingsKeyPath), KEY_ALL_ACCESS);
  std::string bytes(stored.View());
  bytes.push_back('\0');
  SetRegistryValue(key, UTF8Ref("Password"), REG_SZ, ConstData(bytes));
}

}  // namespace

DatabaseConnectionParameters ReadDatabaseConnectionParameters() {
  const AutoUString<UTF8> dataSourceName = ReadDatabaseSetting(UTF8Ref("DSN"), UTF8Ref(DefaultDatabaseDataSourceName));
  const AutoUString<UTF8> user = ReadDatabaseSetting(UTF8Ref("User"), UTF8Ref());
  AutoUString<UTF8> stored = ReadDatabaseSetting(UTF8Ref("Password"), UTF8Ref());

  AutoUString<UTF8> password;
  if (!stored.Ref().Empty()) {
    if (!IsLegacyObfuscatedText(stored.Ref())) {
      stored = ObfuscatePasswordText(stored.Ref());
      StoreProtectedPassword(stored.Ref());
    }
    password = DeobfuscatePasswordText(stored.Ref());
  }
  return DatabaseConnectionParameters(dataSourceName.Ref(), user.Ref(), password.Ref(), UTF8Ref(), UTF8Ref());
}
