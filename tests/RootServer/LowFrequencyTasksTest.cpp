#include "RootServer/LowFrequencyTasks.h"

#include "Shared/Database/ODBCStatement.h"
#include "Shared/Portable/Settings/ConfigurationString.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateFiles.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Support/SchemaTestDatabase.h"
#include "tests/Support/ScopedEnvironmentVariable.h"
#include "tests/Support/TestPKI.h"

#include <gtest/gtest.h>

#include <openssl/crypto.h>
#include <openssl/x509.h>

#include <sys/stat.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr std::int64_t Day = 86400000000ll;

AutoX509 Member(const std::string& name) {
  return ReadCertificatePEMFile(FileLocation(UTF8Ref(TestPKI::CertificatePath(name))));
}

std::string SubjectLine(const AutoX509& certificate) {
  char buffer[2049] = {};
  X509_NAME_oneline(X509_get_subject_name(certificate.get()), buffer, sizeof buffer);
  return buffer;
}

class LowFrequencyTasksTest : public SchemaDatabaseTest {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }

  void SetUp() override {
    SchemaDatabaseTest::SetUp();
    ASSERT_TRUE(directory_.Made());
    connection_ = Connect();
  }

  void Run(const std::string& sql) { ODBCStatement(connection_->GetODBCConnection()).ExecuteDirect(sql); }

  // One CERTIFICATES row (its sequence grows with each call) and the
  // site-supporting row that names it.
  void AddSupportingCertificate(const std::string& tag, int hashByte, const std::string& issuer) {
    const std::string hash = "decode(lpad(to_hex(" + std::to_string(hashByte) + "), 40, '0'), 'hex')";
    Run("INSERT INTO CERTIFICATES (SHA1Hash, Subject, Issuer, SerialNumber, Certificate, ManyVersion) VALUES (" +
        hash + ", 'CN=x', '" + issuer + "', 1, '\\x00', '\\x00')");
    Run("INSERT INTO SITE_SUPPORTING_CERTIFICATES (SiteType, SiteTag, SHA1Hash) VALUES (1, '" + tag + "', " + hash +
        ")");
  }

  // hash byte -> IsDeleted
  std::map<int, int> DeletedFlags() {
    ODBCStatement statement(connection_->GetODBCConnection());
    statement.ExecuteDirect(
        "SELECT get_byte(SHA1Hash, 19), IsDeleted FROM SITE_SUPPORTING_CERTIFICATES ORDER BY 1");
    std::map<int, int> flags;
    while (statement.Fetch())
      flags[std::stoi(statement.GetStringColumn(1).ToStdString())] =
          std::stoi(statement.GetStringColumn(2).ToStdString());
    return flags;
  }

  // The setting names a file of the test directory.
  void Point(const char* setting, const std::string& file) {
    ConfigurationString(ConfigurationScope::CompanyKey, "Hestral Server", "Certificates",
                        UTF8Ref(std::string_view(setting)), "")
        .Write(UTF8Ref(directory_.Join(file)));
  }

  TemporaryDirectory directory_;
  ScopedEnvironmentVariable hive_{"ORV_REGISTRY", directory_.Join("registry.db")};
  std::unique_ptr<DatabaseConnection> connection_;
};

TEST_F(LowFrequencyTasksTest, OnlyTheNewestCertificateOfARegistrarStaysPerSiteTag) {
  const AutoX509 registrar = Member("registrar");
  const std::string issuer = SubjectLine(registrar);
  const std::string other = SubjectLine(Member("root"));
  AddSupportingCertificate("three", 1, issuer);
  AddSupportingCertificate("three", 2, other);  // another issuer, newer: not counted, not touched
  AddSupportingCertificate("three", 3, issuer);
  AddSupportingCertificate("three", 4, issuer);
  AddSupportingCertificate("alone", 5, issuer);
  AddSupportingCertificate("foreign", 6, other);
  AddSupportingCertificate("foreign", 7, other);

  // The statement is the one other database kinds run as well, character for character.
  EXPECT_EQ(std::string_view(ObsoleteSiteSupportingCertificatesUpdate::Text).size(), 450u);
  MarkObsoleteSiteSupportingCertificates(*connection_, registrar.get());
  EXPECT_EQ(DeletedFlags(), (std::map<int, int>{{1, 1}, {2, 0}, {3, 1}, {4, 0}, {5, 0}, {6, 0}, {7, 0}}));
  // A second run finds nothing more to mark.
  MarkObsoleteSiteSupportingCertificates(*connection_, registrar.get());
  EXPECT_EQ(DeletedFlags()[4], 0);
}

TEST_F(LowFrequencyTasksTest, RegistrarsWhoseFileIsMissingAreSkipped) {
  const AutoX509 registrar = Member("registrar");
  AddSupportingCertificate("tag", 1, SubjectLine(registrar));
  AddSupportingCertificate("tag", 2, SubjectLine(registrar));
  Point("SiteRegistrarAFile", "missing.der");
  Point("SiteRegistrarBFile", "missing.der");
  MaybeCleanUpObsoleteCertificates(Server().Parameters(DatabaseName()));
  EXPECT_EQ(DeletedFlags(), (std::map<int, int>{{1, 0}, {2, 0}}));

  unsigned char* der = nullptr;
  const int length = i2d_X509(registrar.get(), &der);
  ASSERT_GT(length, 0);
  WriteTestFile(directory_.Join("registrar.der"), std::string(reinterpret_cast<const char*>(der), length));
  OPENSSL_free(der);
  ::chmod(directory_.Join("registrar.der").c_str(), 0644);
  Point("SiteRegistrarBFile", "registrar.der");
  MaybeCleanUpObsoleteCertificates(Server().Parameters(DatabaseName()));
  EXPECT_EQ(DeletedFlags(), (std::map<int, int>{{1, 1}, {2, 0}}));
}

TEST(ObsoleteDownloadCutoff, DaysBeforeNowAndNoneForZeroOrLess) {
  TemporaryDirectory directory;
  ScopedEnvironmentVariable hive("ORV_REGISTRY", directory.Join("registry.db"));
  const std::int64_t now = 1800000000000000ll;
  EXPECT_EQ(ObsoleteDownloadCutoff(now), now - 60 * Day);  // absent

  struct Case {
    const char* setting;
    std::optional<std::int64_t> cutoff;
  };
  const Case cases[] = {
      {"6", now - 6 * Day},
      {"0", std::nullopt},
      {"4294967293", std::nullopt},  // -3 as a signed number: no cut-off in the future
      {"-3", now - 60 * Day},        // no numeral: the default
      {"", now - 60 * Day},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    ConfigurationString(ConfigurationScope::ClientSetting, "ORVRelay", "Downloads", "OlderThanInDays", "")
        .Write(UTF8Ref(std::string_view(c.setting)));
    EXPECT_EQ(ObsoleteDownloadCutoff(now), c.cutoff);
  }
}

}  // namespace
