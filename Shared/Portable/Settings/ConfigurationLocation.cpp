#include "Shared/Portable/Settings/ConfigurationLocation.h"

#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/Registry/RegistryValues.h"

#include <array>

namespace {

void AppendKeyLevel(AutoUString<UTF8>& path, UTF8Ref level) {
  if (level.Empty()) return;
  path.Append('\\');
  path.Append(level);
}

}  // namespace

bool MakeSettingLocation(ConfigurationScope scope, UTF8Ref app, UTF8Ref mod, UTF8Ref var,
                         ConfigurationLocation& location) {
  switch (scope) {
    case ConfigurationScope::UserCompanyKey:
    case ConfigurationScope::CompanyKey:
      location.hive = scope == ConfigurationScope::UserCompanyKey ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
      location.keyPath.Assign(scope == ConfigurationScope::UserCompanyKey ? UTF8Ref("Software\\Orvane")
                                                                          : UTF8Ref("Software\\Wow6432Node\\Orvane"));
      AppendKeyLevel(location.keyPath, app);
      AppendKeyLevel(location.keyPath, mod);
      location.valueName.Assign(var);
      location.scope = scope;
      return true;
    case ConfigurationScope::ClientSetting:
    case ConfigurationScope::HiddenClientSetting: {
      const UTF8Ref underscores = scope == ConfigurationScope::ClientSetting ? UTF8Ref("_") : UTF8Ref("__");
      location.hive = HKEY_LOCAL_MACHINE;
      location.keyPath =
          FormatUString("{key}\\{underscores}{app}_{mod}_{var}", ClientSettingsKeyPath, underscores, app, mod, var);
      location.valueName.Assign(UTF8Ref("value"));
      location.scope = scope;
      return true;
    }
  }
  return false;
}

bool ReadSettingNumber(const ConfigurationLocation& location, std::uint32_t& number) {
  if (!location.HoldsText()) return ReadRegistryDword(location.hive, location.keyPath, location.valueName, number);
  AutoUString<UTF8> text;
  return ReadSettingText(location, text) && TryParseUnsigned32(text, number) == ParseStatus::Parsed;
}

bool ReadSettingNumber64(const ConfigurationLocation& location, std::uint64_t& number) {
  if (location.HoldsText()) {
    AutoUString<UTF8> text;
    return ReadSettingText(location, text) && TryParseUnsigned64(text, number) == ParseStatus::Parsed;
  }
  std::array<std::uint8_t, 8> bytes{};
  std::uint32_t byteCount = bytes.size();
  if (!ReadRegistryBinary(location.hive, location.keyPath, location.valueName, bytes.data(), byteCount)) return false;
  std::uint64_t read = 0;
  for (std::uint32_t index = byteCount; index-- > 0;) read = (read << 8) | bytes[index];
  number = read;
  return true;
}

bool ReadSettingText(const ConfigurationLocation& location, AutoUString<UTF8>& text) {
  return ReadRegistryString(location.hive, location.keyPath, location.valueName, text);
}

bool WriteSettingText(const ConfigurationLocation& location, UTF8Ref text) {
  return WriteRegistryString(location.hive, location.keyPath, location.valueName, text);
}
