#include "RootServer/StartupKeys.h"

#include "RootServer/StartupChecks.h"
#include "RootServer/StartupHTTPServer.h"
#include "Shared/Database/AdminFields.h"
#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Portable/Logging/LogWriterRegistration.h"
#include "Shared/Portable/Logging/LoggingThreadScope.h"
#include "Shared/Portable/Net/HTTPServerConfiguration.h"
#include "Shared/Portable/Platform/DataProtection.h"
#include "Shared/Portable/Platform/Event.h"
#include "Shared/Portable/Zendrel/OpenSSL/PrivateKeyFile.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Shared/Portable/Logging/RecordingLogWriter.h"
#include "tests/Shared/Portable/Zendrel/OpenSSL/TestPKIObjects.h"
#include "tests/Support/ScopedEnvironmentVariable.h"
#include "tests/Support/SchemaTestDatabase.h"
#include "tests/Support/TestPKI.h"

#include <gtest/gtest.h>

#include <openssl/x509.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

class StartupKeysTest : public SchemaDatabaseTest {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }

  void SetUp() override {
    SchemaDatabaseTest::SetUp();
    connection_ = Connect();
    ODBCStatement(connection_->GetODBCConnection()).ExecuteDirect(UTF8Ref("DELETE FROM DBINFO"));
    ODBCStatement(connection_->GetODBCConnection())
        .ExecuteDirect(UTF8Ref("INSERT INTO DBINFO (Version, ServerID, DatabaseEpoch) VALUES ('1', 4, now())"));
    writer_ = new RecordingLogWriter({"critical"});
    registration_ = std::make_unique<LogWriterRegistration>(std::unique_ptr<LogWriter>(writer_));
  }
  void TearDown() override {
    registration_.reset();
    SchemaDatabaseTest::TearDown();
  }

  void WriteKey(const char* member, const char* fileName) const {
    const AutoEVPKey key = TestPKI::LoadKey(member);
    WritePrivateKeyFile(key.get(), directory_.Location(fileName), true);
  }
  void StoreCertificate(const char* field, const char* member) const {
    SetAdminFieldByName(*connection_, UTF8Ref(std::string_view(field)),
                        UTF8Ref(TestPKI::ReadFile(TestPKI::CertificatePath(member))));
  }
  StartupKeys Keys() const { return StartupKeys(Server().Parameters(DatabaseName()), directory_.Location()); }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory_.Path()))
      if (entry.path().filename().string().rfind("EncryptedClientCAKey", 0) == 0 ||
          entry.path().filename() == "EncryptedServerSigningKey")
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TemporaryDirectory directory_;
  ScopedEnvironmentVariable keyPath_{MachineKeyPathVariable, directory_.Join("machine.key")};
  ScopedEnvironmentVariable hive_{"ORV_REGISTRY", directory_.Join("registry.db")};
  std::unique_ptr<DatabaseConnection> connection_;
  LoggingThreadScope loggingThread_;
  RecordingLogWriter* writer_ = nullptr;
  std::unique_ptr<LogWriterRegistration> registration_;
};

TEST_F(StartupKeysTest, AKeyThatIsNotThereYetIsTriedAgain) {
  StartupKeys keys = Keys();
  EXPECT_FALSE(keys.TryReadServerSigningKey());
  EXPECT_FALSE(keys.TryReadClientCAKey());
  EXPECT_EQ(writer_->Formatted(),
            (std::vector<std::string>{"Startup failed: the server signing key is not available",
                                      "Have you run Quiller on the server yet?", "Will retry in 5 seconds",
                                      "Startup failed: the client CA key is not available",
                                      "Have you run Quiller on the server yet?", "Will retry in 5 seconds"}));
}

TEST_F(StartupKeysTest, ReadsEachKeyWithItsCertificate) {
  WriteKey("operator", "EncryptedServerSigningKey");
  StoreCertificate("ServerSigningCertificate_4", "operator");
  WriteKey("clientca", "EncryptedClientCAKey");
  StoreCertificate("ClientCACertificate_4", "clientca");
  StartupKeys keys = Keys();
  EXPECT_TRUE(keys.TryReadServerSigningKey());
  EXPECT_TRUE(keys.TryReadClientCAKey());
  EXPECT_EQ(writer_->Formatted(),
            (std::vector<std::string>{"Successfully read server signing key", "Successfully read client CA key"}));
  const AutoX509 clientCA = TestPKI::LoadCertificate("clientca");
  EXPECT_EQ(X509_cmp(keys.ClientCA().certificate.get(), clientCA.get()), 0);
  const AutoEVPKey operatorKey = TestPKI::LoadKey("operator");
  EXPECT_EQ(EVP_PKEY_eq(keys.ServerSigning().key.get(), operatorKey.get()), 1);
}

TEST_F(StartupKeysTest, AKeyOfAnotherCertificateIsMovedAsideAndTheWaitGoesOn) {
  WriteKey("operator", "EncryptedServerSigningKey");
  StoreCertificate("ServerSigningCertificate_4", "operator");
  WriteKey("operator", "EncryptedClientCAKey");  // not the client CA's key
  StoreCertificate("ClientCACertificate_4", "clientca");
  StartupKeys keys = Keys();

  HTTPServerConfiguration configuration{UTF8Ref("ORVRelay")};
  configuration.port = 0;
  configuration.bindAddressList.Assign(UTF8Ref("127.0.0.1"));
  Event stop;
  std::vector<ListeningSocket> sockets;
  ASSERT_TRUE(OpenHTTPServerSockets(configuration, stop, sockets));
  StartupHTTPServer startup(configuration, sockets);
  int attempts = 0;
  // The first attempt finds the mismatch, the second no key; then stop.
  const bool read = WaitOnStartupPage(
      startup, stop, UTF8Ref("Waiting for the client CA key to become available"),
      [&] {
        if (++attempts == 2) stop.Set();
        return keys.TryReadClientCAKey();
      },
      0);
  EXPECT_FALSE(read);
  EXPECT_EQ(attempts, 2);

  const std::vector<std::string> files = Files();
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].rfind("EncryptedClientCAKey.mismatched-", 0), 0u) << files[0];
  EXPECT_EQ(files[1], "EncryptedServerSigningKey");
  const std::vector<std::string> lines = writer_->Formatted();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[1].rfind("Startup failed: unable to read client CA key: ", 0), 0u) << lines[1];
  EXPECT_EQ(lines.back(), "Will retry in 5 seconds");
  EXPECT_TRUE(keys.TryReadServerSigningKey());
}

}  // namespace
