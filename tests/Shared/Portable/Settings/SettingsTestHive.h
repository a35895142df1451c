// A fresh machine hive and machine key for one test of the setting stores, and
// helpers that look at what a store left in the registry.
#pragma once

#include "Shared/Portable/Platform/DataProtection.h"
#include "Shared/Portable/Registry/RegistryKey.h"
#include "Shared/Portable/Registry/RegistryValues.h"
#include "tests/Shared/Portable/Registry/TemporaryHives.h"
#include "tests/Support/ScopedEnvironmentVariable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class SettingsTestHive : public TemporaryHives {
protected:
  // The value as stored, or nothing when the key or the value is missing.
  static std::optional<RegistryValue> StoredValue(const std::string& path, const std::string& name) {
    RegistryKey key;
    if (TryOpenRegistryKey(HKEY_LOCAL_MACHINE, path, key, KEY_READ) != ERROR_SUCCESS) return std::nullopt;
    RegistryValue value;
    if (TryQueryRegistryValue(key, name, value) != ERROR_SUCCESS) return std::nullopt;
    return value;
  }
  static std::optional<std::string> StoredText(const std::string& path, const std::string& name) {
    AutoUString<UTF8> text;
    if (!ReadRegistryString(HKEY_LOCAL_MACHINE, path, name, text)) return std::nullopt;
    return text.ToStdString();
  }
  // The names of the subkeys, in the registry's order.
  static std::vector<std::string> Subkeys(const std::string& path) {
    std::vector<std::string> names;
    RegistryKey key;
    if (TryOpenRegistryKey(HKEY_LOCAL_MACHINE, path, key, KEY_READ) != ERROR_SUCCESS) return names;
    RegistrySubkeyInfo info;
    for (std::uint32_t index = 0; EnumerateRegistrySubkey(key, index, info); ++index)
      names.push_back(info.name.ToStdString());
    return names;
  }

private:
  ScopedEnvironmentVariable machineKey_{MachineKeyPathVariable, directory_.Join("machine.key")};
};
