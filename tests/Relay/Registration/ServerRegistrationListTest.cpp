#include "Relay/Registration/ServerRegistrationList.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Portable/Settings/ConfigurationNumber.h"
#include "tests/Shared/Portable/Settings/TemporaryHive.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

class ServerRegistrationListTest : public SchemaDatabaseTest {
protected:
  void Register(std::uint32_t computerID, const std::string& age, const std::string& origin) const {
    const std::unique_ptr<DatabaseConnection> connection = Connect();
    ODBCStatement(connection->GetODBCConnection())
        .ExecuteDirect(UTF8Ref(
            "INSERT INTO COMPUTER_REGISTRATIONS (ComputerID, ParentID, IsRelay, IsProxyDevice, IsWakeOnLANForwarder, "
            "IPAddress, RegistrationTime, RegistrationSequence, ResendReportsRequired, LastGoodReportSequence, "
            "LastBadReportSequence, OriginServerID) VALUES (" +
            std::to_string(static_cast<std::int32_t>(computerID)) + ", 0, 0, 0, 0, '10.0.0.1', now() at time zone 'utc' - interval '" +
            age + "', 1, 0, 0, 0, " + origin + ")"));
  }
};

TEST_F(ServerRegistrationListTest, OnlyLocalRegistrationsWithinTheLifetimeCount) {
  Register(1, "0 minutes", "NULL");
  Register(2, "59 minutes", "NULL");
  Register(3, "61 minutes", "NULL");
  Register(4, "0 minutes", "2");
  Register(4000000000u, "0 minutes", "NULL");  // stored as a negative INTEGER
  const ServerRegistrationList list(60LL * 60'000'000, Server().Parameters(DatabaseName()), CertificateAndKey(), 2);
  const struct {
    std::uint32_t computerID;
    bool registered;
  } cases[] = {{1, true}, {2, true}, {3, false}, {4, false}, {5, false}, {4000000000u, true}};
  for (const auto& c : cases) EXPECT_EQ(list.IsRecentlyRegistered(c.computerID), c.registered) << c.computerID;
}

class RegistrationSettingsTest : public TemporaryHive {};

TEST_F(RegistrationSettingsTest, LifetimeAndPoolSizeComeFromTheirSettings) {
  EXPECT_EQ(ReadRegistrationExpirationPeriod(), 86'400'000'000LL);
  EXPECT_EQ(ReadServerRegistrationListPoolSize(), 10u);

  ConfigurationNumber(ConfigurationScope::ClientSetting, UTF8Ref("Hestral Server"), UTF8Ref("ClientRegister"),
                      UTF8Ref("ClientRegistrationExpirationPeriod"), 0)
      .Write(90);
  ConfigurationNumber(ConfigurationScope::ClientSetting, UTF8Ref("Database"), UTF8Ref("ServerRegListPool"),
                      UTF8Ref("Size"), 0)
      .Write(3);
  EXPECT_EQ(ReadRegistrationExpirationPeriod(), 90LL * 60'000'000);
  EXPECT_EQ(ReadServerRegistrationListPoolSize(), 3u);

  // A pool without connections would leave every check waiting.
  ConfigurationNumber(ConfigurationScope::ClientSetting, UTF8Ref("Database"), UTF8Ref("ServerRegListPool"),
                      UTF8Ref("Size"), 0)
      .Write(0);
  EXPECT_EQ(ReadServerRegistrationListPoolSize(), 1u);
}

}  // namespace
