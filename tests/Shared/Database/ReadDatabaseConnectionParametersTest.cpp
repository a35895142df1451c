#include "Shared/Database/ReadDatabaseConnectionParameters.h"

#include "Shared/Portable/Settings/ObfuscatePasswordText.h"
#include "tests/Shared/Portable/Settings/SettingsTestHive.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ReadDatabaseConnectionParametersTest : public SettingsTestHive {
protected:
  static void Store(const std::string& name, std::uint32_t type, const std::string& text) {
    const RegistryKey key = OpenRegistryKey(HKEY_LOCAL_MACHINE, DatabaseSettingsKeyPath);
    SetRegistryValue(key, name, type, ConstData(text + std::string(1, '\0')));
  }
  static std::string ConnectionString(const DatabaseConnectionParameters& parameters) {
    return parameters.GetConnectionString().ToStdString();
  }
};

TEST_F(ReadDatabaseConnectionParametersTest, DefaultsWithoutTheKey) {
  const DatabaseConnectionParameters parameters = ReadDatabaseConnectionParameters();
  EXPECT_EQ(parameters.DataSourceName().View(), "ORV_ovhestral");
  EXPECT_EQ(parameters.User().View(), "");
  EXPECT_TRUE(parameters.UsesDataSource());
  EXPECT_EQ(parameters.Port().View(), "");
  EXPECT_EQ(parameters.Instance().View(), "");
  EXPECT_FALSE(StoredValue(DatabaseSettingsKeyPath, "Password").has_value());
}

TEST_F(ReadDatabaseConnectionParametersTest, ValuesOfOtherTypesOrEmptyCountAsAbsent) {
  Store("DSN", REG_SZ, "");
  Store("User", REG_EXPAND_SZ, "dbuser");
  Store("Password", REG_EXPAND_SZ, "secret");
  const DatabaseConnectionParameters parameters = ReadDatabaseConnectionParameters();
  EXPECT_EQ(parameters.DataSourceName().View(), "ORV_ovhestral");
  EXPECT_EQ(parameters.User().View(), "");
  EXPECT_EQ(StoredValue(DatabaseSettingsKeyPath, "Password")->type, REG_EXPAND_SZ);
  EXPECT_EQ(ConnectionString(parameters).find("secret"), std::string::npos);
}

TEST_F(ReadDatabaseConnectionParametersTest, ClearPasswordIsProtectedOnFirstRead) {
  Store("DSN", REG_SZ, "other_source");
  Store("User", REG_SZ, "dbuser");
  Store("Password", REG_SZ, "s3cret");

  const DatabaseConnectionParameters first = ReadDatabaseConnectionParameters();
  EXPECT_EQ(first.DataSourceName().View(), "other_source");
  EXPECT_EQ(first.User().View(), "dbuser");
  EXPECT_NE(ConnectionString(first).find("PWD={s3cret}"), std::string::npos);

  const std::optional<RegistryValue> stored = StoredValue(DatabaseSettingsKeyPath, "Password");
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->type, REG_SZ);
  ASSERT_FALSE(stored->data.empty());
  EXPECT_EQ(stored->data.back(), 0);
  const std::string protectedText = *StoredText(DatabaseSettingsKeyPath, "Password");
  EXPECT_TRUE(protectedText.starts_with(ObfuscatedValueMarker));
  EXPECT_EQ(protectedText.find("s3cret"), std::string::npos);

  // Read again: the protected text is kept as it is and opens to the password.
  const DatabaseConnectionParameters second = ReadDatabaseConnectionParameters();
  EXPECT_NE(ConnectionString(second).find("PWD={s3cret}"), std::string::npos);
  EXPECT_EQ(*StoredText(DatabaseSettingsKeyPath, "Password"), protectedText);
}

}  // namespace
