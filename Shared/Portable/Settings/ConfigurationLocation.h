// Where a typed setting lives in the registry: the hive, the key path and the
// value name built from its scope, application, module and variable, and the
// typed reads and write at such a place. A scope outside ConfigurationScope
// has no place: nothing is read there and every write to it fails.
#pragma once

#include "Shared/Portable/Registry/RegistryTypes.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>

enum class ConfigurationScope : std::int32_t {
  // The current user's "Software\Orvane\{app}\{mod}", value {var}.
  UserCompanyKey = 0,
  // The machine's "Software\Wow6432Node\Orvane\{app}\{mod}", value {var}.
  CompanyKey = 1,
  // "_{app}_{mod}_{var}" under the client settings key, value "value"; every
  // value, numbers too, is REG_SZ text.
  ClientSetting = 2,
  // "__{app}_{mod}_{var}" under the client settings key, stored as scope 2.
  HiddenClientSetting = 3,
};

struct ConfigurationLocation {
  ConfigurationScope scope = ConfigurationScope::CompanyKey;
  PredefinedRegistryKey hive = HKEY_LOCAL_MACHINE;
  AutoUString<UTF8> keyPath;
  AutoUString<UTF8> valueName;

  // Scopes 2 and 3 keep numbers as decimal text.
  bool HoldsText() const noexcept {
    return scope == ConfigurationScope::ClientSetting || scope == ConfigurationScope::HiddenClientSetting;
  }
};

// The key under which the client settings lie, one key per setting.
inline constexpr char ClientSettingsKeyPath[] = "SOFTWARE\\Wow6432Node\\Orvane\\HestralClient\\Settings\\Client";

// False for a scope outside 0 to 3. In scopes 0 and 1 an empty app or mod adds
// no level to the key path; in scopes 2 and 3 all three names are joined, so an
// empty mod leaves two underscores between app and var.
bool MakeSettingLocation(ConfigurationScope scope, UTF8Ref app, UTF8Ref mod, UTF8Ref var,
                         ConfigurationLocation& location);

// Each read answers false, leaving its output as it was, for a missing key or
// value, a value of the wrong type or size and a text that is not a numeral
// of decimal digits alone within the number's range.
// Scopes 0 and 1: a REG_DWORD; scopes 2 and 3: text up to 4294967295.
bool ReadSettingNumber(const ConfigurationLocation& location, std::uint32_t& number);
// Scopes 0 and 1: a REG_BINARY of at most 8 bytes, least significant first
// (missing high-order bytes are zero); a REG_QWORD is refused. Scopes 2 and 3:
// text up to 18446744073709551615.
bool ReadSettingNumber64(const ConfigurationLocation& location, std::uint64_t& number);
// A REG_SZ text up to its first zero byte, in every scope.
bool ReadSettingText(const ConfigurationLocation& location, AutoUString<UTF8>& text);
// Stores REG_SZ text, creating the key when it is missing; not flushed.
bool WriteSettingText(const ConfigurationLocation& location, UTF8Ref text);
