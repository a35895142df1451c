#include "Shared/Database/DatabaseSecurityData.h"

#include "Shared/Database/AdminFields.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateTextForms.h"
#include "Shared/Portable/Zendrel/OpenSSL/HashAlgorithmSettings.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// A self-signed certificate made by the openssl command line.
std::string MakeCertificatePEM(const TemporaryDirectory& directory, const std::string& commonName) {
  const std::string path = directory.Join(commonName + ".pem");
  const std::string command = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=" +
                              commonName + " -keyout /dev/null -out " + path + " 2>/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class DatabaseSecurityDataTest : public SchemaDatabaseTest {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }
  void SetUp() override {
    SchemaDatabaseTest::SetUp();
    connection_ = Connect();
    saved_ = HashAlgorithmSettings::Instance().SignatureAlgorithms().Names();
  }
  void TearDown() override {
    HashAlgorithmSettings::Instance().Set(HashAlgorithmSettings::Instance().DownloadAlgorithms().Names(), saved_);
    SchemaDatabaseTest::TearDown();
  }
  static void AllowSignatures(const std::vector<std::string>& names) {
    HashAlgorithmSettings::Instance().Set(HashAlgorithmSettings::Instance().DownloadAlgorithms().Names(), names);
  }

  TemporaryDirectory directory_;
  std::unique_ptr<DatabaseConnection> connection_;
  std::vector<std::string> saved_;
};

TEST_F(DatabaseSecurityDataTest, MissingFieldsRaiseExceptThePendingCertificates) {
  EXPECT_THROW(GetDatabaseMasthead(*connection_), NoSuchAdminFieldException);
  EXPECT_THROW(GetDatabaseMastheadIncludingDeleted(*connection_), NoSuchAdminFieldException);
  EXPECT_THROW(ReadSiteCertificateList(*connection_), NoSuchAdminFieldException);
  EXPECT_FALSE(ReadPendingSiteCertificates(*connection_).has_value());
  SetAdminField(*connection_, SiteCertificateFieldID, UTF8Ref("no certificate here"));
  EXPECT_THROW(ReadAllSiteCertificates(*connection_), PEMReadX509Failed);
}

TEST_F(DatabaseSecurityDataTest, StrictListDropsOtherIssuersUnlessSHA1IsAllowed) {
  const std::string first = MakeCertificatePEM(directory_, "first");
  const std::string second = MakeCertificatePEM(directory_, "second");
  SetAdminField(*connection_, SiteCertificateFieldID, UTF8Ref(first + second));
  SetAdminField(*connection_, PendingSiteCertificatesFieldID, UTF8Ref(second));

  AllowSignatures({"sha256"});
  EXPECT_EQ(ReadSiteCertificateList(*connection_).Count(), 0);
  EXPECT_THROW(GetPrimarySiteCertificate(*connection_), InvalidIndexForX509Stack);
  EXPECT_THROW(GetLastSiteCertificate(*connection_), InvalidIndexForX509Stack);
  EXPECT_EQ(ReadAllSiteCertificates(*connection_).Count(), 2);

  AllowSignatures({"sha1", "sha256"});
  const AutoX509Stack list = ReadSiteCertificateList(*connection_);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(CertificatePEMText(GetPrimarySiteCertificate(*connection_).get()), first);
  EXPECT_EQ(CertificatePEMText(GetLastSiteCertificate(*connection_).get()), second);

  const std::optional<AutoX509Stack> pending = ReadPendingSiteCertificates(*connection_);
  ASSERT_TRUE(pending.has_value());
  ASSERT_EQ(pending->Count(), 1);
  EXPECT_EQ(CertificatePEMText(pending->At(0).get()), second);
}

}  // namespace
