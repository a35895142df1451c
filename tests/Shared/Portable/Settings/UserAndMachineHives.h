// A test fixture with a fresh machine hive (ORV_REGISTRY) and a fresh current
// user's hive (through HOME), and a helper that stores values of any type in
// either.
#pragma once

#include "tests/Shared/Portable/Settings/TemporaryHive.h"

class UserAndMachineHives : public TemporaryHive {
protected:
  static void StoreUserValue(const std::string& keyPath, const std::string& name, std::uint32_t type,
                             const std::string& bytes) {
    const RegistryKey key = OpenRegistryKey(HKEY_CURRENT_USER, keyPath);
    SetRegistryValue(key, name, type, ConstData(bytes));
  }
  static std::string QwordBytes(std::uint64_t n) {
    return DwordBytes(static_cast<std::uint32_t>(n)) + DwordBytes(static_cast<std::uint32_t>(n >> 32));
  }

private:
  ScopedEnvironmentVariable home_{"HOME", directory_.Join("home")};
};
