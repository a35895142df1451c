#include "Relay/ServerTasks/WebUICredentials.h"

#include "Shared/Database/AdminFields.h"
#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Portable/Platform/DataProtection.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateTextForms.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "Shared/Sites/ReplicationServers.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Support/SchemaTestDatabase.h"
#include "tests/Support/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

#include <openssl/bio.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The printed form of one extension's value, as the library prints it.
std::string ExtensionText(X509* certificate, int nid, bool* critical = nullptr) {
  const int index = X509_get_ext_by_NID(certificate, nid, -1);
  if (index < 0) return "<absent>";
  X509_EXTENSION* const extension = X509_get_ext(certificate, index);
  if (critical != nullptr) *critical = X509_EXTENSION_get_critical(extension) != 0;
  BIO* const bio = BIO_new(BIO_s_mem());
  X509V3_EXT_print(bio, extension, 0, 0);
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  std::string text(data, static_cast<std::size_t>(size));
  BIO_free(bio);
  return text;
}

std::string NameText(const X509_NAME* name) {
  char buffer[512] = {};
  X509_NAME_oneline(name, buffer, sizeof buffer);
  return buffer;
}

class WebUICredentialsTest : public SchemaDatabaseTest {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }

  void SetUp() override {
    SchemaDatabaseTest::SetUp();
    connection_ = Connect();
    ODBCStatement(connection_->GetODBCConnection())
        .ExecuteDirect(UTF8Ref("INSERT INTO DBINFO (Version, ServerID, DatabaseEpoch) VALUES ('1', 2, now())"));
  }

  void AddOwnReplicationServer() {
    ReplicationServer own;
    own.dns.Assign(UTF8Ref("root.example"));
    own.url.Assign(UTF8Ref("http://root.example:52311"));
    UpdateReplicationServers(*connection_, ReplicationServerMap{{2, own}});
  }
  std::string Field(const char* name) {
    const auto field = FindAdminFieldByName(*connection_, UTF8Ref(std::string_view(name)));
    return field ? field->Ref().ToStdString() : std::string("<absent>");
  }
  std::string FileText(const char* name) const {
    std::ifstream file(directory_.Join(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  FileLocation Storage() const { return directory_.Location(); }

  TemporaryDirectory directory_;
  ScopedEnvironmentVariable machineKey_{MachineKeyPathVariable, directory_.Join("machine.key")};
  std::unique_ptr<DatabaseConnection> connection_;
};

TEST_F(WebUICredentialsTest, FirstStartCreatesTheAuthorityAndThePlatformSetsUnderIt) {
  AddOwnReplicationServer();
  EnsureWebUICredentials(*connection_, Storage());
  const WebUICredentials credentials(*connection_, Storage());

  X509* const authority = credentials.CertificateAuthority().certificate.get();
  EXPECT_EQ(NameText(X509_get_subject_name(authority)),
            "/C=US/ST=Default State/L=Default City/O=Nerith/OU=WebUI Certificate Authority/CN=WebUI Certificate "
            "Authority");
  EXPECT_EQ(X509_check_issued(authority, authority), X509_V_OK);
  bool critical = true;
  EXPECT_EQ(ExtensionText(authority, NID_basic_constraints, &critical), "CA:TRUE");
  EXPECT_FALSE(critical);
  EXPECT_EQ(X509_get_version(authority), 2);
  // 7,300 days either side of the moment of issue.
  int days = 0;
  int seconds = 0;
  ASSERT_EQ(ASN1_TIME_diff(&days, &seconds, X509_get0_notBefore(authority), X509_get0_notAfter(authority)), 1);
  EXPECT_EQ(days, 14600);

  const struct {
    const CertificateAndKey& set;
    const char* organizationalUnit;
    const char* field;
    const char* keyFile;
  } issued[] = {{credentials.APIServer(), "platform", "APIServerCertificate_2", "EncryptedAPIServerKey"},
                {credentials.PlatformRequests(), "platform-requests", "PlatCertificate_2", "EncryptedPlatKey"}};
  for (const auto& c : issued) {
    SCOPED_TRACE(c.organizationalUnit);
    X509* const certificate = c.set.certificate.get();
    EXPECT_EQ(NameText(X509_get_subject_name(certificate)),
              std::string("/C=US/ST=Default State/L=Default City/O=Nerith/OU=") + c.organizationalUnit +
                  "/CN=root.example");
    EXPECT_EQ(X509_check_issued(authority, certificate), X509_V_OK);
    EXPECT_EQ(X509_verify(certificate, credentials.CertificateAuthority().key.get()), 1);
    EXPECT_TRUE(CertificateMatchesKey(certificate, c.set.key.get()));
    EXPECT_EQ(ExtensionText(certificate, NID_key_usage, &critical), "Digital Signature, Key Encipherment");
    EXPECT_TRUE(critical);
    EXPECT_EQ(ExtensionText(certificate, NID_basic_constraints, &critical), "CA:FALSE");
    EXPECT_TRUE(critical);
    EXPECT_EQ(ExtensionText(certificate, NID_ext_key_usage),
              "TLS Web Server Authentication, TLS Web Client Authentication");
    const std::string names = ExtensionText(certificate, NID_subject_alt_name);
    EXPECT_EQ(names.rfind("DNS:root.example, DNS:localhost", 0), 0u) << names;
    EXPECT_NE(names.find("IP Address:127.0.0.1"), std::string::npos) << names;
    EXPECT_EQ(Field(c.field), CertificatePEMText(certificate));
    // Sealed: no key text in the clear.
    const std::string keyFile = FileText(c.keyFile);
    EXPECT_FALSE(keyFile.empty());
    EXPECT_EQ(keyFile.find("PRIVATE KEY"), std::string::npos);
  }
  EXPECT_EQ(FileText("EncryptedWebUICAKey").find("PRIVATE KEY"), std::string::npos);
}

TEST_F(WebUICredentialsTest, APresentAuthorityFieldMeansCreationIsDone) {
  AddOwnReplicationServer();
  EnsureWebUICredentials(*connection_, Storage());
  const std::string authority = Field("WebUICACertificate_2");
  const std::string apiServer = Field("APIServerCertificate_2");
  EnsureWebUICredentials(*connection_, Storage());
  EXPECT_EQ(Field("WebUICACertificate_2"), authority);
  EXPECT_EQ(Field("APIServerCertificate_2"), apiServer);
}

TEST_F(WebUICredentialsTest, ACreationCutShortStoresNoFieldAndTheNextStartCreatesEverything) {
  const auto expectNoField = [this] {
    for (const char* field : {"WebUICACertificate_2", "APIServerCertificate_2", "PlatCertificate_2"})
      EXPECT_EQ(Field(field), "<absent>") << field;
  };
  // No replication row for this server: the platform sets cannot be named.
  EXPECT_THROW(EnsureWebUICredentials(*connection_, Storage()), NoSuchReplicationServer);
  expectNoField();
  AddOwnReplicationServer();

  // The last key file cannot be moved into place: two key files are written.
  std::filesystem::create_directory(directory_.Join("EncryptedPlatKey"));
  EXPECT_ANY_THROW(EnsureWebUICredentials(*connection_, Storage()));
  expectNoField();
  std::filesystem::remove(directory_.Join("EncryptedPlatKey"));

  // The database refuses the second field, after the authority's was written.
  ODBCStatement(connection_->GetODBCConnection())
      .ExecuteDirect(UTF8Ref("CREATE FUNCTION dbo.refuse_api_field() RETURNS trigger LANGUAGE plpgsql AS $$ "
                             "BEGIN IF NEW.FieldName LIKE 'APIServerCertificate%' THEN RAISE EXCEPTION 'refused'; "
                             "END IF; RETURN NEW; END $$"));
  ODBCStatement(connection_->GetODBCConnection())
      .ExecuteDirect(UTF8Ref("CREATE TRIGGER refuse_api_field BEFORE INSERT OR UPDATE ON ADMINFIELDS "
                             "FOR EACH ROW EXECUTE FUNCTION dbo.refuse_api_field()"));
  EXPECT_THROW(EnsureWebUICredentials(*connection_, Storage()), ODBCException);
  expectNoField();
  ODBCStatement(connection_->GetODBCConnection()).ExecuteDirect(UTF8Ref("DROP TRIGGER refuse_api_field ON ADMINFIELDS"));

  // The next start makes the whole set, its key files matching its fields.
  EnsureWebUICredentials(*connection_, Storage());
  const WebUICredentials credentials(*connection_, Storage());
  const CertificateAndKey& authority = credentials.CertificateAuthority();
  EXPECT_EQ(Field("WebUICACertificate_2"), CertificatePEMText(authority.certificate.get()));
  EXPECT_TRUE(CertificateMatchesKey(authority.certificate.get(), authority.key.get()));
  for (const CertificateAndKey* set : {&credentials.APIServer(), &credentials.PlatformRequests()}) {
    EXPECT_TRUE(CertificateMatchesKey(set->certificate.get(), set->key.get()));
    EXPECT_EQ(X509_verify(set->certificate.get(), authority.key.get()), 1);
  }
}

TEST_F(WebUICredentialsTest, InterfaceAddressesIncludeLoopback) {
  const std::vector<std::string> addresses = ListInterfaceAddresses();
  EXPECT_NE(std::find(addresses.begin(), addresses.end(), "127.0.0.1"), addresses.end());
}

}  // namespace
