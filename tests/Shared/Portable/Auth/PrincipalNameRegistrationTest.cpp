#include "Shared/Portable/Auth/PrincipalNameRegistration.h"

#include "Shared/Portable/Logging/LogWriterRegistration.h"
#include "Shared/Portable/Logging/LoggingThreadScope.h"
#include "Shared/Portable/Settings/ConfigurationString.h"
#include "tests/Shared/Portable/Auth/PrivateKerberosRealm.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Shared/Portable/Logging/RecordingLogWriter.h"
#include "tests/Support/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

constexpr char OldOwner[] = "FILE:/var/lib/old/service.keytab";
constexpr char Unavailable[] = "Windows Session Credentials Logon may be unavailable.";

std::string ThisHost() { return PrincipalName::ForThisComputer().host->Ref().ToStdString(); }

// A machine hive of its own and the "debug" and "critical" lines recorded
// apart.
class PrincipalNameRegistrationTest : public ::testing::Test {
protected:
  static ConfigurationString LastOwnerSetting() {
    return ConfigurationString(ConfigurationScope::CompanyKey, "Hestral Server", "SessionCredentialsLogon",
                               "LastOwner", "");
  }
  static std::string LastOwner() { return LastOwnerSetting().Value().ToStdString(); }
  static std::string Owner(const PrincipalNameRegistration& registration) {
    return registration->owner ? registration->owner->Ref().ToStdString() : "(none)";
  }

  TemporaryDirectory directory_;
  ScopedEnvironmentVariable hive_{"ORV_REGISTRY", directory_.Join("registry.db")};
  LoggingThreadScope logging_;
  RecordingLogWriter* debug_ = new RecordingLogWriter({"debug"});
  LogWriterRegistration debugRegistration_{std::unique_ptr<LogWriter>(debug_)};
  RecordingLogWriter* critical_ = new RecordingLogWriter({"critical"});
  LogWriterRegistration criticalRegistration_{std::unique_ptr<LogWriter>(critical_)};
};

// No keytab: the server starts without its name, says so once, and keeps the
// record of the last registration for a later start that has one.
TEST_F(PrincipalNameRegistrationTest, WithoutKeytabLogsThatLogonIsUnavailable) {
  WriteTestFile(directory_.Join("empty.keytab"), "");
  const ScopedEnvironmentVariable config("KRB5_CONFIG", directory_.Join("absent.conf"));
  const std::string unavailable =
      "Does not seem like the computer is joined to a domain. Windows Session Credentials Logon is unavailable.";
  Lines expected;
  for (const char* keytab : {"absent.keytab", "empty.keytab"}) {
    SCOPED_TRACE(keytab);
    const ScopedEnvironmentVariable keytabName("KRB5_KTNAME", "FILE:" + directory_.Join(keytab));
    LastOwnerSetting().Write(OldOwner);
    {
      const PrincipalNameRegistration registration = RegisterPrincipalName("Calyth");
      EXPECT_EQ(registration->serviceClass->Ref().ToStdString(), "Calyth");
      EXPECT_EQ(Owner(registration), "(none)");
    }
    expected.push_back(unavailable);
    EXPECT_EQ(critical_->Formatted(), expected);
    EXPECT_EQ(debug_->Formatted(), Lines{});
    EXPECT_EQ(LastOwner(), OldOwner);
  }
}

// The name moves from the keytab registered last to the current one, and a
// clean end leaves no record.
TEST_F(PrincipalNameRegistrationTest, KeytabWithTheNameTakesTheRegistration) {
  const PrivateKerberosRealm realm;
  realm.AddService("Calyth/" + ThisHost());
  LastOwnerSetting().Write(OldOwner);
  {
    PrincipalNameRegistration registration = RegisterPrincipalName("Calyth");
    EXPECT_EQ(Owner(registration), realm.ServerKeytab());
    EXPECT_EQ(LastOwner(), realm.ServerKeytab());
    EXPECT_EQ(debug_->Formatted(),
              (Lines{"The key of Calyth/" + ThisHost() + " stays in the keytab <" + OldOwner + ">.",
                     "The keytab <" + realm.ServerKeytab() + "> holds the key of Calyth/" + ThisHost() + "."}));
    EXPECT_EQ(critical_->Formatted(), Lines{});

    // Handing the registration on does not end it.
    const PrincipalNameRegistration kept(std::move(registration));
    EXPECT_EQ(LastOwner(), realm.ServerKeytab());
  }
  EXPECT_EQ(LastOwner(), "");

  // The next start has nothing to move.
  const PrincipalNameRegistration again = RegisterPrincipalName("Calyth");
  EXPECT_EQ(Owner(again), realm.ServerKeytab());
  EXPECT_EQ(debug_->Formatted().size(), 4u);
}

TEST_F(PrincipalNameRegistrationTest, KeytabWithoutTheNameLeavesTheServerWithoutIt) {
  const PrivateKerberosRealm realm;
  realm.AddService("HTTP/" + ThisHost());
  realm.AddService("Calyth/elsewhere.example.com");
  LastOwnerSetting().Write(OldOwner);
  {
    const PrincipalNameRegistration registration = RegisterPrincipalName("Calyth");
    EXPECT_EQ(Owner(registration), "(none)");
  }
  const std::string keytab = realm.ServerKeytab();
  EXPECT_EQ(debug_->Formatted(),
            (Lines{"The key of Calyth/" + ThisHost() + " stays in the keytab <" + OldOwner + ">.",
                   "Could not register the Principal Name to <" + keytab + ">. The keytab " + keytab +
                       " holds no key for Calyth/" + ThisHost() + ".",
                   Unavailable}));
  EXPECT_EQ(critical_->Formatted(), Lines{});
  EXPECT_EQ(LastOwner(), "");
}

// Any other failure is logged and the server goes on without the name.
TEST_F(PrincipalNameRegistrationTest, UnwritableSettingLeavesTheServerWithoutTheName) {
  const PrivateKerberosRealm realm;
  realm.AddService("Calyth/" + ThisHost());
  WriteTestFile(directory_.Join("plain"), "not a folder");
  const ScopedEnvironmentVariable unwritable("ORV_REGISTRY", directory_.Join("plain/registry.db"));
  {
    const PrincipalNameRegistration registration = RegisterPrincipalName("Calyth");
    EXPECT_EQ(Owner(registration), "(none)");
  }
  const Lines lines = debug_->Formatted();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "class ConfigurationStringWriteError");
}

}  // namespace
