#include "Relay/ServerTasks/ClientCAKeyAccess.h"

#include "Shared/Database/AdminFields.h"
#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Portable/Platform/DataProtection.h"
#include "Shared/Portable/Zendrel/OpenSSL/PrivateKeyFile.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Shared/Portable/Zendrel/OpenSSL/TestPKIObjects.h"
#include "tests/Support/ScopedEnvironmentVariable.h"
#include "tests/Support/SchemaTestDatabase.h"
#include "tests/Support/TestPKI.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>

namespace {

class ClientCAKeyAccessTest : public SchemaDatabaseTest {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }

  void SetUp() override {
    SchemaDatabaseTest::SetUp();
    connection_ = Connect();
    ODBCStatement(connection_->GetODBCConnection()).ExecuteDirect(UTF8Ref("DELETE FROM DBINFO"));
    ODBCStatement(connection_->GetODBCConnection())
        .ExecuteDirect(UTF8Ref("INSERT INTO DBINFO (Version, ServerID, DatabaseEpoch) VALUES ('1', 3, now())"));
  }

  FileLocation Storage() const { return FileLocation(UTF8Ref(directory_.Path())); }
  void WriteKey() const {
    const AutoEVPKey key = TestPKI::LoadKey("clientca");
    WritePrivateKeyFile(key.get(), ClientCAKeyLocation(Storage()), true);
  }
  void StoreField() const {
    SetAdminFieldByName(*connection_, UTF8Ref("ClientCACertificate_3"),
                        UTF8Ref(TestPKI::ReadFile(TestPKI::CertificatePath("clientca"))));
  }

  TemporaryDirectory directory_;
  ScopedEnvironmentVariable keyPath_{MachineKeyPathVariable, directory_.Join("machine.key")};
  std::unique_ptr<DatabaseConnection> connection_;
};

TEST_F(ClientCAKeyAccessTest, AvailableOnlyWithBothTheKeyFileAndTheCertificateField) {
  EXPECT_EQ(ClientCAKeyLocation(Storage()).Path().Ref().ToStdString(), directory_.Join("EncryptedClientCAKey"));
  EXPECT_FALSE(IsClientCAKeyAvailable(*connection_, Storage()));
  StoreField();
  EXPECT_FALSE(IsClientCAKeyAvailable(*connection_, Storage()));  // field, no file
  DeleteAdminFieldByName(*connection_, UTF8Ref("ClientCACertificate_3"));
  WriteKey();
  EXPECT_FALSE(IsClientCAKeyAvailable(*connection_, Storage()));  // file, field deleted
  StoreField();
  EXPECT_TRUE(IsClientCAKeyAvailable(*connection_, Storage()));
}

TEST_F(ClientCAKeyAccessTest, LoadsTheProtectedKeyAndRefusesAClearOne) {
  WriteKey();
  const AutoEVPKey loaded = LoadProtectedPrivateKey(ClientCAKeyLocation(Storage()));
  const AutoEVPKey expected = TestPKI::LoadKey("clientca");
  EXPECT_EQ(EVP_PKEY_eq(loaded.get(), expected.get()), 1);

  const FileLocation clear(UTF8Ref(TestPKI::KeyPath("clientca")));
  EXPECT_ANY_THROW(LoadProtectedPrivateKey(clear));
}

}  // namespace
