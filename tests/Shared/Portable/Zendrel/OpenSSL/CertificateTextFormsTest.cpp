#include "Shared/Portable/Zendrel/OpenSSL/CertificateTextForms.h"

#include "Shared/Portable/Codecs/Base64Encoder.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "tests/Shared/Portable/Zendrel/OpenSSL/TestPKIObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CertificateTextFormsTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }
  void TearDown() override { Crypto::ERR_clear_error(); }
};

std::size_t Occurrences(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

TEST_F(CertificateTextFormsTest, PEMTextsReadBack) {
  const std::string site = TestPKI::ReadFile(TestPKI::CertificatePath("site"));
  AutoX509 certificate = CertificateFromPEM(ConstData(site));
  EXPECT_EQ(CertificatePEMText(certificate.get()), site);

  const std::string two = site + TestPKI::ReadFile(TestPKI::CertificatePath("root")) + "and some other text\n";
  EXPECT_EQ(CertificatesFromPEM(ConstData(two)).Count(), 2);
  EXPECT_THROW(CertificateFromPEM(ConstData(std::string_view("text"))), PEMReadX509Failed);

  const std::string request = TestPKI::ReadFile(TestPKI::Path("operator.csr"));
  EXPECT_NE(CertificateRequestFromPEM(ConstData(request)), nullptr);
  EXPECT_THROW(CertificateRequestFromPEM(ConstData(site)), PEMReadX509_REQ_Failed);
}

TEST_F(CertificateTextFormsTest, Base64OfTheDERSetGivesTheStack) {
  AutoX509Stack chain = CertificatesFromPEM(ConstData(TestPKI::ReadFile(TestPKI::ChainPath())));
  std::vector<std::uint8_t> der(X509StackDERSize(chain.Get()));
  MutableData output(der.data(), der.size());
  WriteX509StackDER(chain.Get(), output);
  EXPECT_EQ(CertificatesFromDER(ConstData(der.data(), der.size())).Count(), 4);

  std::string base64 = Base64EncodeText(ConstData(der.data(), der.size()));
  base64.insert(64, "\r\n");
  EXPECT_EQ(CertificatesFromBase64DER(ConstData(base64)).Count(), 4);
  EXPECT_THROW(CertificatesFromBase64DER(ConstData(std::string_view("AAAA"))), ReadX509StackFailed);
}

TEST_F(CertificateTextFormsTest, StackTextWritesTheIndexRange) {
  AutoX509Stack chain = CertificatesFromPEM(ConstData(TestPKI::ReadFile(TestPKI::ChainPath())));
  const struct {
    StackIndexRange range;
    std::size_t count;
  } cases[] = {
      {{0, -1}, 4}, {{-3, -1}, 4}, {{1, 3}, 2}, {{2, 1}, 0}, {{3, 99}, 1}, {{4, -1}, 0},
  };
  for (const auto& c : cases) {
    const std::string text = CertificateStackText(chain.Get(), c.range);
    EXPECT_EQ(Occurrences(text, "-----BEGIN CERTIFICATE-----"), c.count) << c.range.first << "," << c.range.last;
    EXPECT_EQ(Occurrences(text, "Certificate:\n"), c.count) << c.range.first << "," << c.range.last;
  }
  const std::string oneEach = CertificateStackText(chain.Get(), {1, 3}, [](BIO* bio, X509* certificate) {
    BIOWrite(bio, SubjectCommonName(certificate));
  });
  EXPECT_EQ(oneEach, "Test Site\nTest Registrar\n");
  EXPECT_EQ(CertificateStackText(nullptr, {0, -1}), "");
}

TEST_F(CertificateTextFormsTest, PrivateKeyTextReadsBackWithoutPassword) {
  AutoEVPKey key = TestPKI::LoadKey("site");
  const std::string text = PrivateKeyPEMText(key.get());
  EXPECT_EQ(text.rfind("-----BEGIN PRIVATE KEY-----", 0), 0U);
  AutoBIO bio = NewMemoryBIO(ConstData(text));
  AutoEVPKey back = ReadPrivateKey(bio.get(), ConstData());
  EXPECT_TRUE(CertificateMatchesKey(TestPKI::LoadCertificate("site").get(), back.get()));
}

}  // namespace
