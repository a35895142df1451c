#include "RootServer/APIServers.h"

#include "Relay/ServerTasks/WebUICredentials.h"
#include "Shared/Database/AdminFields.h"
#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Portable/Logging/LogWriterRegistration.h"
#include "Shared/Portable/Logging/LoggingThreadScope.h"
#include "Shared/Portable/Net/HTTPServerConfiguration.h"
#include "Shared/Portable/Platform/DataProtection.h"
#include "Shared/Portable/Settings/ConfigurationNumber.h"
#include "Shared/Portable/Settings/ConfigurationString.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateTextForms.h"
#include "Shared/Portable/Zendrel/OpenSSL/PrivateKeyFile.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Shared/Portable/Logging/RecordingLogWriter.h"
#include "tests/Shared/Portable/Net/TestHTTPClient.h"
#include "tests/Shared/Portable/Zendrel/OpenSSL/TestPKIObjects.h"
#include "tests/Support/SchemaTestDatabase.h"
#include "tests/Support/ScopedEnvironmentVariable.h"
#include "tests/Support/TestProcesses.h"

#include <gtest/gtest.h>

#include <openssl/x509.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace {

class APIServersTest : public SchemaDatabaseTest {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }

  APIServersTest() : writer_(new RecordingLogWriter({"debug"})), registration_(std::unique_ptr<LogWriter>(writer_)) {}

  void SetUp() override {
    SchemaDatabaseTest::SetUp();
    connection_ = Connect();
    ODBCStatement(connection_->GetODBCConnection())
        .ExecuteDirect(UTF8Ref("INSERT INTO DBINFO (Version, ServerID, DatabaseEpoch) VALUES ('1', 0, now())"));
    // The test PKI's root as the web interface's authority, its "site"
    // member as the API server's identity.
    Store(WebUICACredentialSet, "root");
    Store(APIServerCredentialSet, "site");
    Store(PlatformRequestCredentialSet, "site");
  }
  void TearDown() override {
    stop_.Set();
    servers_.reset();
    SchemaDatabaseTest::TearDown();
  }

  void Store(const WebUICredentialSet& set, const char* member) {
    SetAdminFieldByName(*connection_, WebUICredentialFieldName(set, 0).Ref(),
                        UTF8Ref(CertificatePEMText(TestPKI::LoadCertificate(member).get())));
    WritePrivateKeyFile(TestPKI::LoadKey(member).get(), directory_.Location(std::string(set.keyFileName)), true);
  }
  static void SetNumber(std::string_view application, std::string_view variable, std::uint32_t value) {
    ConfigurationNumber(ConfigurationScope::ClientSetting, UTF8Ref(application), UTF8Ref("HTTPServer"),
                        UTF8Ref(variable), 0)
        .Write(value);
  }
  static void SetText(std::string_view application, std::string_view variable, std::string_view value) {
    ConfigurationString(ConfigurationScope::ClientSetting, UTF8Ref(application), UTF8Ref("HTTPServer"),
                        UTF8Ref(variable), UTF8Ref(""))
        .Write(UTF8Ref(value));
  }

  void StartServers() {
    const HTTPServerConfiguration relay(UTF8Ref("ORVRelay"));
    const WebUICredentials credentials(*connection_, directory_.Location());
    servers_ = std::make_unique<APIServers>(MakeAPIServerConfiguration(relay), credentials, stop_);
  }
  bool Logged(const std::string& line) {
    const std::vector<std::string> lines = writer_->Formatted();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  TemporaryDirectory directory_;
  ScopedEnvironmentVariable hive_{"ORV_REGISTRY", directory_.Join("registry.db")};
  ScopedEnvironmentVariable machineKey_{MachineKeyPathVariable, directory_.Join("machine.key")};
  LoggingThreadScope loggingThread_;
  RecordingLogWriter* writer_;  // owned by the registration
  LogWriterRegistration registration_;
  std::unique_ptr<DatabaseConnection> connection_;
  Event stop_;
  std::unique_ptr<APIServers> servers_;
};

TEST_F(APIServersTest, TheAPIServerConfigurationStartsFromTheRelayServers) {
  SetNumber("ORVRelay", "PortNumber", 40000);
  SetNumber("ORVRelay", "RequireTLS12", 1);
  SetText("ORVRelay", "ServerRootPath", "/srv/www");
  SetNumber("APIServer", "AllowSSLMixedMode", 1);
  HTTPServerConfiguration relay(UTF8Ref("ORVRelay"));
  relay.tlsCipherList.Assign(UTF8Ref("HIGH:!aNULL"));

  HTTPServerConfiguration api = MakeAPIServerConfiguration(relay);
  EXPECT_EQ(api.port, 40004);
  EXPECT_FALSE(api.allowTLSMixedMode);
  EXPECT_TRUE(api.requireTLS12);
  EXPECT_EQ(api.serverRoot.Path().Ref().ToStdString(), "/srv/www");
  EXPECT_EQ(api.tlsCipherList.Ref().ToStdString(), "HIGH:!aNULL");

  // A port of its own wins over the relay server's + 4.
  SetNumber("APIServer", "PortNumber", 40100);
  EXPECT_EQ(MakeAPIServerConfiguration(relay).port, 40100);
}

TEST_F(APIServersTest, AnEnabledAPIServerStartsAndPublishesTheAuthoritysCertificate) {
  const std::uint16_t port = TestProcesses::FreePort();
  SetNumber("APIServer", "PortNumber", port);
  SetText("APIServer", "BindAddressList", "127.0.0.1");
  StartServers();
  ASSERT_TRUE(servers_->IsAPIServerStarted());
  EXPECT_TRUE(Logged("Starting APIServer"));

  std::unique_ptr<TestHTTPClient> client;
  for (int attempt = 0; attempt < 250 && client == nullptr; ++attempt) {
    client = std::make_unique<TestHTTPClient>(port);
    if (!client->StartTLS()) {
      client.reset();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ASSERT_NE(client, nullptr);
  const TestHTTPResponse response = client->Get("/api/webui-ca-certificate");
  EXPECT_EQ(response.status, 200) << response.head;
  EXPECT_EQ(response.body, CertificatePEMText(TestPKI::LoadCertificate("root").get()));
  // The server presents the "platform" identity.
  const AutoX509 presented = client->PeerCertificate();
  ASSERT_NE(presented, nullptr);
  EXPECT_EQ(X509_cmp(presented.get(), TestPKI::LoadCertificate("site").get()), 0);

  // The CA plug-in is all it serves for now.
  TestHTTPClient other(port);
  ASSERT_TRUE(other.StartTLS());
  EXPECT_EQ(other.Get("/api/anything-else").status, 404);
  EXPECT_FALSE(servers_->Failure().Wait(0));
}

TEST_F(APIServersTest, ADisabledAPIServerIsNotStarted) {
  SetNumber("APIServer", "IsEnabled", 0);
  StartServers();
  EXPECT_FALSE(servers_->IsAPIServerStarted());
  EXPECT_FALSE(Logged("Starting APIServer"));
}

}  // namespace
