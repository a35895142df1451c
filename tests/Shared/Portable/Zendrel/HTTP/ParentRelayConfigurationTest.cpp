#include "Shared/Portable/Zendrel/HTTP/ParentRelayConfiguration.h"

#include "Shared/Portable/Logging/LogWriterRegistration.h"
#include "Shared/Portable/Logging/LoggingThreadScope.h"
#include "Shared/Portable/Platform/DataProtection.h"
#include "Shared/Portable/Settings/ConfigurationNumber.h"
#include "Shared/Portable/Settings/ConfigurationString.h"
#include "Shared/Portable/Settings/ObfuscatePasswordText.h"
#include "tests/Shared/Portable/Logging/RecordingLogWriter.h"
#include "tests/Shared/Portable/Settings/TemporaryHive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

ConfigurationString ProxyText(const std::string& var) {
  return ConfigurationString(ConfigurationScope::ClientSetting, UTF8Ref("Hestral Server"), UTF8Ref("ClientRegister"),
                             UTF8Ref(var), UTF8Ref("(absent)"));
}

void SetText(const std::string& var, const std::string& value) { ProxyText(var).Write(UTF8Ref(value)); }

void SetNumber(const std::string& var, std::uint32_t value) {
  ConfigurationNumber(ConfigurationScope::ClientSetting, UTF8Ref("Hestral Server"), UTF8Ref("ClientRegister"),
                      UTF8Ref(var), 0)
      .Write(value);
}

std::string StoredPassword() { return ProxyText("ProxyPass").Value().ToStdString(); }

class ParentRelayConfigurationTest : public TemporaryHive {
protected:
  ParentRelayConfigurationTest()
      : writer_(new RecordingLogWriter({"debug"})), registration_(std::unique_ptr<LogWriter>(writer_)) {}

  std::string Build(bool downstream) { return BuildProxyString(downstream).ToStdString(); }

  ScopedEnvironmentVariable keyPath_{MachineKeyPathVariable, directory_.Join("machine.key")};
  RecordingLogWriter* writer_;  // owned by the registration
  LoggingThreadScope loggingThread_;
  LogWriterRegistration registration_;
};

}  // namespace

TEST_F(ParentRelayConfigurationTest, WithNothingSetThereIsNoProxy) {
  ParentRelayConfiguration configuration;
  EXPECT_EQ(configuration.GetProxyServer().ToStdString(), "");
  EXPECT_EQ(configuration.GetProxyUser().ToStdString(), "");
  EXPECT_EQ(configuration.GetProxyPassword().ToStdString(), "");
  EXPECT_EQ(configuration.GetProxyPort(), 80);
  EXPECT_EQ(configuration.GetExceptionList().ToStdString(), "127.0.0.1,localhost");
  EXPECT_EQ(configuration.GetAuthMethodsAllowed().ToStdString(), "");
  EXPECT_FALSE(configuration.UseForDownstream());
  EXPECT_FALSE(configuration.UseSecureTunnel());
  EXPECT_EQ(configuration.GetParentRelay().ToStdString(), "");
  EXPECT_EQ(Build(false), "");
  EXPECT_EQ(Build(true), "");
  EXPECT_TRUE(writer_->Formatted().empty());
}

TEST_F(ParentRelayConfigurationTest, SettingsAreReadFromTheirPlaces) {
  SetText("ProxyServer", "proxy.example");
  SetNumber("ProxyPort", 8080);
  SetText("ProxyExceptionList", "");
  SetText("ProxyAuthMethodsAllowed", "basic,ntlm");
  SetNumber("ProxyUseForDownstreamComm", 2);
  SetNumber("ProxySecureTunnel", 1);
  ConfigurationString(ConfigurationScope::HiddenClientSetting, UTF8Ref("Relay"), UTF8Ref("Control"), UTF8Ref("Server1"),
                      UTF8Ref(""))
      .Write(UTF8Ref("http://parent:52311/bfgather/bfmirror"));
  ParentRelayConfiguration configuration;
  EXPECT_EQ(configuration.GetProxyServer().ToStdString(), "proxy.example");
  EXPECT_EQ(configuration.GetProxyPort(), 8080);
  EXPECT_EQ(configuration.GetExceptionList().ToStdString(), "");
  EXPECT_EQ(configuration.GetAuthMethodsAllowed().ToStdString(), "basic,ntlm");
  EXPECT_TRUE(configuration.UseForDownstream());
  EXPECT_TRUE(configuration.UseSecureTunnel());
  EXPECT_EQ(configuration.GetParentRelay().ToStdString(), "http://parent:52311/bfgather/bfmirror");
}

TEST_F(ParentRelayConfigurationTest, ProxyTexts) {
  struct Case {
    const char* name;
    std::optional<std::string> user;
    std::optional<std::string> password;
    std::uint32_t useForDownstream;
    bool downstream;
    std::string expected;
  };
  const Case cases[] = {
      {"no user", std::nullopt, std::nullopt, 0, false, "proxy:3128"},
      {"user without password", "alice", std::nullopt, 0, false, "proxy:3128"},
      {"password without user", std::nullopt, "secret", 0, false, "proxy:3128"},
      {"user and password", "alice", "secret", 0, false, "alice:secret@proxy:3128"},
      {"separators encoded", "dom\\a:b", "p@ss:w rd", 0, false, "dom%5ca%3ab:p%40ss%3aw%20rd@proxy:3128"},
      {"downstream not allowed", "alice", "secret", 0, true, ""},
      {"downstream allowed", std::nullopt, std::nullopt, 1, true, "proxy:3128"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetText("ProxyServer", "proxy");
    SetNumber("ProxyPort", 3128);
    SetText("ProxyUser", c.user.value_or(""));
    SetText("ProxyPass", c.password.value_or(""));
    SetNumber("ProxyUseForDownstreamComm", c.useForDownstream);
    EXPECT_EQ(Build(c.downstream), c.expected);
  }
}

TEST_F(ParentRelayConfigurationTest, LogsTheSettingsWithoutCredentials) {
  SetText("ProxyServer", "http://admin:hunter2@proxy");
  SetNumber("ProxyPort", 3128);
  SetText("ProxyUser", "alice");
  SetText("ProxyPass", "secret");
  SetNumber("ProxySecureTunnel", 1);
  EXPECT_EQ(Build(false), "alice:secret@http://admin:hunter2@proxy:3128");
  const std::vector<std::string> expected{
      "The currently configured proxy server is: http://proxy:3128",
      "Actually used proxy server depends on the proxy exception list which is: 127.0.0.1,localhost",
      "Proxy authentication methods allowed are: all",
      "You can't use the proxy for downstream",
      "The proxy uses secure channel",
      "Proxy user: alice",
  };
  EXPECT_EQ(writer_->Formatted(), expected);
}

TEST_F(ParentRelayConfigurationTest, DownstreamRequestWithoutDownstreamProxyLogsNothing) {
  SetText("ProxyServer", "proxy");
  EXPECT_EQ(Build(true), "");
  EXPECT_TRUE(writer_->Formatted().empty());
}

// The first object to need the password stores it protected; later objects
// open the protected form to the same password.
TEST_F(ParentRelayConfigurationTest, ClearPasswordIsStoredProtectedOnFirstUse) {
  SetText("ProxyPass", "s3cret:@");
  ParentRelayConfiguration first;
  EXPECT_EQ(StoredPassword(), "s3cret:@");
  EXPECT_EQ(first.GetProxyPassword().ToStdString(), "s3cret:@");
  const std::string stored = StoredPassword();
  EXPECT_TRUE(IsLegacyObfuscatedText(UTF8Ref(stored)));
  EXPECT_EQ(stored.find("s3cret"), std::string::npos);

  ParentRelayConfiguration second;
  EXPECT_EQ(second.GetProxyPassword().ToStdString(), "s3cret:@");
  EXPECT_EQ(StoredPassword(), stored);
}

// A form this system cannot open is neither rewritten nor taken for the
// password; every call reports it.
TEST_F(ParentRelayConfigurationTest, PasswordInAForeignProtectedFormIsRefusedEachTime) {
  SetText("ProxyPass", "{obf}not-ours");
  ParentRelayConfiguration configuration;
  EXPECT_THROW(configuration.GetProxyPassword(), textobfuscator::LegacyDeobfuscationException);
  EXPECT_THROW(configuration.GetProxyPassword(), textobfuscator::LegacyDeobfuscationException);
  EXPECT_EQ(StoredPassword(), "{obf}not-ours");
}
