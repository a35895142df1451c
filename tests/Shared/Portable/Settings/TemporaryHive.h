// A test fixture whose machine hive is a file in a fresh directory (through
// ORV_REGISTRY), with a helper that stores values of any type and bytes there.
#pragma once

#include "Shared/Portable/Registry/RegistryKey.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Support/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

class TemporaryHive : public ::testing::Test {
protected:
  static void StoreValue(const std::string& keyPath, const std::string& name, std::uint32_t type,
                         const std::string& bytes) {
    const RegistryKey key = OpenRegistryKey(HKEY_LOCAL_MACHINE, keyPath);
    SetRegistryValue(key, name, type, ConstData(bytes));
  }
  // The bytes of a REG_SZ value: the text and its ending zero.
  static std::string TextBytes(const std::string& text) { return text + std::string(1, '\0'); }
  static std::string DwordBytes(std::uint32_t n) {
    return {static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16), static_cast<char>(n >> 24)};
  }
  static RegistryValue StoredValue(const std::string& keyPath, const std::string& name) {
    RegistryValue value;
    const RegistryKey key = OpenExistingRegistryKey(HKEY_LOCAL_MACHINE, keyPath, KEY_READ);
    EXPECT_EQ(TryQueryRegistryValue(key, name, value), ERROR_SUCCESS) << keyPath << " " << name;
    return value;
  }

  TemporaryDirectory directory_;
  ScopedEnvironmentVariable hive_{"ORV_REGISTRY", directory_.Join("registry.db")};
};
