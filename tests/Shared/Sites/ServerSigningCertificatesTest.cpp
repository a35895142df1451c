#include "Shared/Sites/ServerSigningCertificates.h"

#include "Shared/Database/AdminFields.h"
#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/DatabaseSecurityData.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Portable/Charsets/TextFiles.h"
#include "Shared/Portable/MIME/HashAlgorithmNames.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateTextForms.h"
#include "Shared/Portable/Zendrel/OpenSSL/HashAlgorithmSettings.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/PrivateKey.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "tests/Shared/Database/Certificates/StoredCertificates.h"
#include "tests/Support/SchemaTestDatabase.h"
#include "tests/Support/TestPKI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Pem(const std::string& member) { return TestPKI::ReadFile(TestPKI::CertificatePath(member)); }

AutoX509 Certificate(const std::string& member) { return CertificateFromPEM(ConstData(Pem(member))); }

// The site certificate again, its names and key identifiers intact, but
// signed by a key the registrar never held.
std::string ForgedSitePem() {
  const AutoX509 site = Certificate("site");
  AutoX509 forged(Crypto::X509_dup(site.get()));
  const AutoEVPKey key = GenerateRSAKey(2048);
  Crypto::X509_sign(forged.get(), key.get(), Crypto::EVP_sha256());
  return CertificatePEMText(forged.get());
}

class ServerSigningCertificatesTest : public SchemaDatabaseTest {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }
  void SetUp() override {
    SchemaDatabaseTest::SetUp();
    connection_ = Connect();
    Run("DELETE FROM DBINFO");
    Run("INSERT INTO DBINFO (Version, ServerID, DatabaseEpoch) VALUES ('1', 3, now())");
    SetAdminField(*connection_, SiteCertificateFieldID, UTF8Ref(Pem("registrar")));
    saved_ = HashAlgorithmSettings::Instance().SignatureAlgorithms().Names();
    folder_ = FileLocation::CreateTemporaryDirectory(FileLocation::TemporaryDirectory(), "ssk");
  }
  void TearDown() override {
    HashAlgorithmSettings::Instance().Set(HashAlgorithmSettings::Instance().DownloadAlgorithms().Names(), saved_);
    folder_.DeleteExistingTree();
    SchemaDatabaseTest::TearDown();
  }

  void Run(const std::string& sql) { ODBCStatement(connection_->GetODBCConnection()).ExecuteDirect(sql); }
  void StoreServerCertificates(const std::string& pem) {
    SetAdminFieldByName(*connection_, UTF8Ref("ServerSigningCertificate_3"), UTF8Ref(pem));
  }
  static void AllowSignatures(const std::vector<std::string>& names) {
    HashAlgorithmSettings::Instance().Set(HashAlgorithmSettings::Instance().DownloadAlgorithms().Names(), names);
  }
  static bool Same(X509* a, X509* b) { return Crypto::X509_cmp(a, b) == 0; }

  std::unique_ptr<DatabaseConnection> connection_;
  std::vector<std::string> saved_;
  FileLocation folder_;
};

TEST_F(ServerSigningCertificatesTest, KeyIsAvailableWithTheFileAndALiveField) {
  EXPECT_EQ(ServerSigningCertificateFieldName(*connection_).Ref().View(), "ServerSigningCertificate_3");
  EXPECT_FALSE(ServerSigningKeyIsAvailable(*connection_, folder_));
  StoreServerCertificates(Pem("site"));
  EXPECT_FALSE(ServerSigningKeyIsAvailable(*connection_, folder_));
  WriteFileBytes(std::string("protected"), GetEncryptedServerSigningKeyPath(folder_));
  EXPECT_TRUE(ServerSigningKeyIsAvailable(*connection_, folder_));
  DeleteAdminFieldByName(*connection_, UTF8Ref("ServerSigningCertificate_3"));
  EXPECT_FALSE(ServerSigningKeyIsAvailable(*connection_, folder_));
  EXPECT_THROW(ReadServerSigningCertificate(*connection_), NoSuchAdminFieldException);
  EXPECT_TRUE(Same(ReadServerSigningCertificateIncludingDeleted(*connection_).get(), Certificate("site").get()));
}

TEST_F(ServerSigningCertificatesTest, OnlyCertificatesASiteCertificateSignedAreLoaded) {
  // operator was issued by site, root by itself, the forgery by nobody here.
  StoreServerCertificates(Pem("operator") + Pem("root") + ForgedSitePem() + Pem("expired") + Pem("site"));
  const AutoX509Stack loaded = LoadServerSigningCertificates(*connection_);
  ASSERT_EQ(loaded.Count(), 2);
  EXPECT_TRUE(Same(loaded.At(0).get(), Certificate("expired").get()));
  EXPECT_TRUE(Same(loaded.At(1).get(), Certificate("site").get()));
  EXPECT_TRUE(Same(CurrentServerSigningCertificate(*connection_).get(), Certificate("expired").get()));
}

TEST_F(ServerSigningCertificatesTest, WithoutIssuedCertificatesTheFieldsFirstIsCurrent) {
  StoreServerCertificates(Pem("operator") + Pem("site"));
  SetAdminField(*connection_, SiteCertificateFieldID, UTF8Ref(Pem("root")));
  EXPECT_EQ(LoadServerSigningCertificates(*connection_).Count(), 0);
  EXPECT_TRUE(Same(CurrentServerSigningCertificate(*connection_).get(), Certificate("operator").get()));

  StoreServerCertificates("");
  EXPECT_EQ(LoadServerSigningCertificates(*connection_).Count(), 0);
  EXPECT_THROW(CurrentServerSigningCertificate(*connection_), PEMReadX509Failed);
}

TEST_F(ServerSigningCertificatesTest, SignerListPairsTheStoredChainWithDigests) {
  const AutoX509 signing = Certificate("site");
  struct Case {
    std::vector<std::string> names;
    std::vector<std::string> stored;  // in CERTIFICATES
    std::vector<std::pair<std::string, int>> expected;
  };
  const Case cases[] = {
      {{"sha256", "sha1"}, {"registrar"}, {{"site", 672}, {"registrar", 64}}},
      {{"sha1", "sha256"}, {"root", "registrar"}, {{"site", 672}, {"registrar", 64}, {"root", 64}}},
      {{"sha256", "sha1"}, {}, {{"site", 672}, {"site", 64}}},
      // Only the root: the chain breaks above the site.
      {{"sha256", "sha1"}, {"root"}, {{"site", 672}, {"site", 64}}},
      {{"sha1", "sha512"}, {"registrar"}, {{"site", 64}, {"registrar", 64}, {"site", 674}, {"registrar", 674}}},
      {{}, {"registrar"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.size());
    AllowSignatures(c.names);
    Run("DELETE FROM CERTIFICATES");
    for (const std::string& member : c.stored) StoreCertificateRow(*connection_, Certificate(member).get());
    AutoX509Stack certificates;
    certificates.Push(Certificate("operator").get());
    const std::vector<MessageSigner> signers = MakeSignerList(*connection_, signing.get(), certificates);
    ASSERT_EQ(signers.size(), c.expected.size());
    for (std::size_t i = 0; i < signers.size(); ++i) {
      EXPECT_TRUE(Same(signers[i].certificate, Certificate(c.expected[i].first).get())) << i;
      EXPECT_EQ(signers[i].digests, std::set<int>{c.expected[i].second}) << i;
    }
  }
}

TEST_F(ServerSigningCertificatesTest, ALoneSigningCertificateTakesTheLoadedListWhenItsKeyMatches) {
  AllowSignatures({"sha256", "sha1"});
  StoreServerCertificates(Pem("site") + Pem("expired"));
  const AutoX509 site = Certificate("site");
  AutoX509Stack certificates;
  MakeSignerList(*connection_, site.get(), certificates);
  ASSERT_EQ(certificates.Count(), 2);
  EXPECT_TRUE(Same(certificates.At(1).get(), Certificate("expired").get()));

  const AutoX509 expired = Certificate("expired");
  AutoX509Stack alone;
  const std::vector<MessageSigner> signers = MakeSignerList(*connection_, expired.get(), alone);
  ASSERT_EQ(alone.Count(), 1);
  EXPECT_TRUE(Same(alone.At(0).get(), expired.get()));
  ASSERT_EQ(signers.size(), 2u);
  EXPECT_EQ(signers[1].digests, std::set<int>{64});
}

}  // namespace
