#include "Shared/RESTAPI/ClientCACertificate.h"

#include "Shared/Database/AdminFields.h"
#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "tests/Support/SchemaTestDatabase.h"
#include "tests/Shared/Portable/Zendrel/OpenSSL/TestPKIObjects.h"
#include "tests/Support/TestPKI.h"

#include <gtest/gtest.h>

#include <openssl/x509.h>

#include <string>

namespace {

class ClientCACertificateTest : public SchemaDatabaseTest {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }

  void SetUp() override {
    SchemaDatabaseTest::SetUp();
    connection_ = Connect();
    SetServerID(7);
  }

  void Run(const std::string& sql) { ODBCStatement(connection_->GetODBCConnection()).ExecuteDirect(UTF8Ref(sql)); }
  void SetServerID(int id) {
    Run("DELETE FROM DBINFO");
    Run("INSERT INTO DBINFO (Version, ServerID, DatabaseEpoch) VALUES ('1', " + std::to_string(id) + ", now())");
  }
  void Store(const std::string& name, const std::string& contents) {
    SetAdminFieldByName(*connection_, UTF8Ref(name), UTF8Ref(contents));
  }
  static bool IsCertificate(const AutoX509& certificate, const std::string& member) {
    const AutoX509 expected = TestPKI::LoadCertificate(member);
    return X509_cmp(certificate.get(), expected.get()) == 0;
  }

  std::unique_ptr<DatabaseConnection> connection_;
};

TEST_F(ClientCACertificateTest, FieldNameCarriesTheServerIDWithoutLeadingZeros) {
  const struct {
    int id;
    const char* name;
  } cases[] = {{0, "ClientCACertificate_0"}, {7, "ClientCACertificate_7"}, {12, "ClientCACertificate_12"},
               {255, "ClientCACertificate_255"}};
  for (const auto& c : cases) {
    SetServerID(c.id);
    EXPECT_EQ(ClientCACertificateFieldName(*connection_).Ref().ToStdString(), c.name);
    Store(c.name, TestPKI::ReadFile(TestPKI::CertificatePath("clientca")));
    EXPECT_TRUE(IsCertificate(ReadClientCACertificate(*connection_), "clientca")) << c.id;
  }
}

TEST_F(ClientCACertificateTest, TakesTheFirstCertificateBlockOfTheContents) {
  const std::string clientCA = TestPKI::ReadFile(TestPKI::CertificatePath("clientca"));
  const std::string site = TestPKI::ReadFile(TestPKI::CertificatePath("site"));
  const std::string key = TestPKI::ReadFile(TestPKI::KeyPath("site"));
  const struct {
    std::string contents;
    const char* member;
  } cases[] = {{clientCA + site, "clientca"}, {"comment line\n" + site + clientCA, "site"}, {key + clientCA, "clientca"}};
  for (const auto& c : cases) {
    Store("ClientCACertificate_7", c.contents);
    EXPECT_TRUE(IsCertificate(ReadClientCACertificate(*connection_), c.member)) << c.member;
  }
}

TEST_F(ClientCACertificateTest, EachFailureIsTheExceptionOfItsStep) {
  // No field, then a deleted one: the message names the field.
  try {
    ReadClientCACertificate(*connection_);
    ADD_FAILURE() << "nothing thrown";
  } catch (const NoSuchAdminFieldException& error) {
    EXPECT_NE(std::string(error.what()).find("ClientCACertificate_7"), std::string::npos) << error.what();
  }
  Store("ClientCACertificate_7", TestPKI::ReadFile(TestPKI::CertificatePath("clientca")));
  DeleteAdminFieldByName(*connection_, UTF8Ref("ClientCACertificate_7"));
  EXPECT_THROW(ReadClientCACertificate(*connection_), NoSuchAdminFieldException);

  for (const char* contents : {"", "no certificate here"}) {
    Store("ClientCACertificate_7", contents);
    EXPECT_THROW(ReadClientCACertificate(*connection_), PEMReadX509Failed) << contents;
  }
  Run("UPDATE ADMINFIELDS SET FieldContents = NULL WHERE FieldName = 'ClientCACertificate_7'");
  EXPECT_THROW(ReadClientCACertificate(*connection_), PEMReadX509Failed);

  Run("DELETE FROM DBINFO");
  EXPECT_THROW(ReadClientCACertificate(*connection_), NothingReturnedFromQuery);
}

}  // namespace
