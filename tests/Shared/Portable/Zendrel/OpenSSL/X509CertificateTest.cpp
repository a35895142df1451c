#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"

#include "Shared/Portable/Text/TextExceptions.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Name.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateAndKey.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashValue.h"
#include "tests/Shared/Portable/Zendrel/OpenSSL/TestPKIObjects.h"

#include <gtest/gtest.h>

#include <openssl/objects.h>
#include <openssl/x509v3.h>

#include <climits>
#include <string>

namespace {

class X509CertificateTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }
  void TearDown() override { Crypto::ERR_clear_error(); }
};

std::string Text(ConstData range) { return std::string(range.View()); }

struct OwnedInteger {
  AutoASN1Integer integer{Crypto::ASN1_INTEGER_new()};
  explicit OwnedInteger(long value) { Crypto::ASN1_INTEGER_set(integer.get(), value); }
};

struct OwnedTime {
  asn1_string_st* time;
  explicit OwnedTime(long secondsFromNow) : time(Crypto::X509_gmtime_adj(nullptr, secondsFromNow)) {}
  ~OwnedTime() { Crypto::ASN1_TIME_free(time); }
};

// A certificate signed by the key, with the given subject common name and
// serial number; issuer and subject are the same name. With a key identifier
// it carries a subject key identifier extension holding those bytes.
AutoX509 MakeCertificate(EVP_PKEY* key, const char* commonName, long serial, const std::string& keyIdentifier = {}) {
  AutoX509 certificate = NewX509();
  SetX509Version(certificate.get(), 2);
  OwnedInteger number(serial);
  SetX509SerialNumber(certificate.get(), number.integer.get());
  AutoX509Name name = NewX509Name();
  AddX509NameEntry(name.get(), NID_organizationName, UTF8Ref("Test PKI"), 0);
  if (commonName != nullptr) AddX509NameEntry(name.get(), NID_commonName, UTF8Ref(std::string_view(commonName)), 0);
  SetX509SubjectName(certificate.get(), name.get());
  SetX509IssuerName(certificate.get(), name.get());
  OwnedTime notBefore(0);
  OwnedTime notAfter(3600);
  SetX509NotBefore(certificate.get(), notBefore.time);
  SetX509NotAfter(certificate.get(), notAfter.time);
  SetX509PublicKey(certificate.get(), key);
  if (!keyIdentifier.empty()) {
    ASN1_OCTET_STRING* bytes = Crypto::ASN1_OCTET_STRING_new();
    Crypto::ASN1_OCTET_STRING_set(bytes, reinterpret_cast<const unsigned char*>(keyIdentifier.data()),
                                  static_cast<int>(keyIdentifier.size()));
    X509_EXTENSION* extension = Crypto::X509V3_EXT_i2d(NID_subject_key_identifier, 0, bytes);
    AddCertificateExtension(certificate.get(), extension);
    Crypto::X509_EXTENSION_free(extension);
    Crypto::ASN1_OCTET_STRING_free(bytes);
  }
  SignX509(certificate.get(), key, Crypto::EVP_sha256());
  return certificate;
}

TEST_F(X509CertificateTest, ReadsTheSubjectEntriesOfTheTestPKI) {
  AutoX509 site = TestPKI::LoadCertificate("site");
  EXPECT_EQ(Text(SubjectCommonName(site.get())), "Test Site");
  EXPECT_EQ(Text(SubjectOrganization(site.get())), "Test PKI");
  EXPECT_EQ(Text(SubjectNameEntry(site.get(), NID_name)), "Type:Site");  // the first of several
  EXPECT_EQ(CertificateSerialNumber(site.get()), 3);

  AutoEVPKey key = TestPKI::LoadKey("operator");
  AutoX509 withoutCommonName = MakeCertificate(key.get(), nullptr, 9);
  EXPECT_TRUE(SubjectCommonName(withoutCommonName.get()).Empty());
  EXPECT_TRUE(SubjectCommonName(nullptr).Empty());
}

TEST_F(X509CertificateTest, SerialNumbersOutside32BitsReadAsMinusOne) {
  AutoEVPKey key = TestPKI::LoadKey("operator");
  const struct {
    long serial;
    std::int32_t read;
  } cases[] = {
      {0, 0},
      {2147483647L, 2147483647},
      {2147483648L, -1},
      {-5, -5},
      {-2147483648L, INT32_MIN},
      {-2147483649L, -1},
      {1L << 40, -1},
      {LONG_MAX, -1},
  };
  for (const auto& c : cases) {
    AutoX509 certificate = MakeCertificate(key.get(), "Serial", c.serial);
    EXPECT_EQ(CertificateSerialNumber(certificate.get()), c.read) << c.serial;
  }
  EXPECT_THROW(CertificateSerialNumber(nullptr), SerialNumberFailed);
}

TEST_F(X509CertificateTest, DEREncodingRoundTripsAndRefusesShortRangesAndGarbage) {
  AutoX509 registrar = TestPKI::LoadCertificate("registrar");
  const std::vector<std::uint8_t> der = CertificateToDER(registrar.get());
  ASSERT_EQ(der.size(), CertificateDERSize(registrar.get()));
  AutoX509 back = X509FromDER(ConstData(der.data(), der.size()));
  EXPECT_EQ(Crypto::X509_cmp(back.get(), registrar.get()), 0);

  std::vector<std::uint8_t> room(der.size() + 3);
  MutableData output(room.data(), room.size());
  WriteCertificateDER(registrar.get(), output);
  EXPECT_EQ(output.begin, room.data() + der.size());
  MutableData tooShort(room.data(), der.size() - 1);
  EXPECT_THROW(WriteCertificateDER(registrar.get(), tooShort), DataOverflow);

  EXPECT_THROW(X509FromDER(ConstData(der.data(), der.size() / 2)), CreateX509Failed);
  EXPECT_EQ(DuplicateX509(nullptr), nullptr);
}

TEST_F(X509CertificateTest, PEMReadingStopsQuietlyOnlyForTheOptionalRead) {
  const std::string pem = TestPKI::ReadFile(TestPKI::ChainPath());
  AutoBIO bio = NewMemoryBIO(ConstData(pem));
  int count = 0;
  while (AutoX509 certificate = ReadOptionalCertificatePEM(bio.get())) ++count;
  EXPECT_EQ(count, 4);
  EXPECT_EQ(Crypto::ERR_peek_error(), 0UL);
  EXPECT_THROW(ReadCertificatePEM(bio.get()), PEMReadX509Failed);

  AutoBIO text = NewMemoryBIO(ConstData(std::string_view("no certificate here")));
  EXPECT_THROW(ReadCertificatePEM(text.get()), PEMReadX509Failed);
}

TEST_F(X509CertificateTest, WritesTextThenPEM) {
  AutoX509 root = TestPKI::LoadCertificate("root");
  AutoBIO bio = TestPKI::NewWritableMemoryBIO();
  WriteCertificateText(bio.get(), root.get());
  const std::string text = TestPKI::MemoryBIOText(bio.get());
  const auto description = text.find("Subject: O=Test PKI, CN=Test Root");
  const auto block = text.find("-----BEGIN CERTIFICATE-----");
  ASSERT_NE(description, std::string::npos);
  ASSERT_NE(block, std::string::npos);
  EXPECT_LT(description, block);
  EXPECT_NE(text.find("Public-Key: (2048 bit)"), std::string::npos);
}

TEST_F(X509CertificateTest, SignsAndChecksKeys) {
  AutoEVPKey key = GenerateRSAKey(2048);
  AutoEVPKey other = TestPKI::LoadKey("site");
  AutoX509 certificate = MakeCertificate(key.get(), "Signed Here", 77);
  EXPECT_TRUE(VerifiedByKey(certificate.get(), key.get()));
  EXPECT_FALSE(VerifiedByKey(certificate.get(), other.get()));
  EXPECT_TRUE(CertificateMatchesKey(certificate.get(), key.get()));
  EXPECT_FALSE(CertificateMatchesKey(certificate.get(), other.get()));
  EXPECT_NO_THROW(CheckCertificateMatchesKey(certificate.get(), key.get()));
  EXPECT_THROW(CheckCertificateMatchesKey(certificate.get(), other.get()), CertificateDoesNotMatchPrivateKey);
  Crypto::ERR_clear_error();

  AutoEVPKey publicKey = CertificatePublicKey(certificate.get());
  ASSERT_NE(publicKey, nullptr);
  EXPECT_TRUE(VerifiedByKey(certificate.get(), publicKey.get()));
}

TEST_F(X509CertificateTest, SameCertificateLooksAtKeyIdentifiersOnlyWhenBothHaveOne) {
  AutoEVPKey key = TestPKI::LoadKey("operator");
  AutoX509 plain = MakeCertificate(key.get(), "Same", 5);
  AutoX509 withIdentifier = MakeCertificate(key.get(), "Same", 5, "identifier-1");
  AutoX509 otherIdentifier = MakeCertificate(key.get(), "Same", 5, "identifier-2");
  AutoX509 otherSerial = MakeCertificate(key.get(), "Same", 6);
  AutoX509 otherName = MakeCertificate(key.get(), "Other", 5);
  EXPECT_TRUE(SameCertificate(plain.get(), withIdentifier.get()));
  EXPECT_TRUE(SameCertificate(withIdentifier.get(), plain.get()));
  EXPECT_FALSE(SameCertificate(withIdentifier.get(), otherIdentifier.get()));
  EXPECT_FALSE(SameCertificate(plain.get(), otherSerial.get()));
  EXPECT_FALSE(SameCertificate(plain.get(), otherName.get()));

  EXPECT_TRUE(SameSerialNumber(plain.get(), withIdentifier.get()));
  EXPECT_FALSE(SameSerialNumber(plain.get(), otherSerial.get()));
  EXPECT_FALSE(SameSerialNumber(plain.get(), nullptr));
}

TEST_F(X509CertificateTest, SamePublicKeyComparesTheEncodedKeys) {
  AutoX509 site = TestPKI::LoadCertificate("site");
  AutoX509 registrar = TestPKI::LoadCertificate("registrar");
  AutoEVPKey siteKey = TestPKI::LoadKey("site");
  AutoX509 reissue = MakeCertificate(siteKey.get(), "Another Name", 1234);
  EXPECT_TRUE(SamePublicKey(site.get(), reissue.get()));
  EXPECT_FALSE(SamePublicKey(site.get(), registrar.get()));
  EXPECT_FALSE(SamePublicKey(site.get(), nullptr));
}

TEST_F(X509CertificateTest, SHA1FingerprintIsTheDigestOfTheEncoding) {
  AutoX509 site = TestPKI::LoadCertificate("site");
  AutoX509 copy = DuplicateX509(site.get());
  AutoX509 root = TestPKI::LoadCertificate("root");
  const OpenSSLHashValue hash = CertificateSHA1Hash(site.get());
  EXPECT_EQ(hash.Algorithm(), NID_sha1);
  EXPECT_EQ(hash.Length(), 20U);
  EXPECT_TRUE(hash == CertificateSHA1Hash(copy.get()));
  EXPECT_FALSE(hash == CertificateSHA1Hash(root.get()));
}

TEST_F(X509CertificateTest, CertificateAndKeyHoldsCopiesOfItsOwn) {
  AutoX509 site = TestPKI::LoadCertificate("site");
  AutoEVPKey key = TestPKI::LoadKey("site");
  CertificateAndKey pair(site.get(), key.get());
  ASSERT_NE(pair.certificate, nullptr);
  ASSERT_NE(pair.key, nullptr);
  EXPECT_NE(pair.certificate.get(), site.get());
  EXPECT_NE(pair.key.get(), key.get());
  site.reset();
  key.reset();
  EXPECT_TRUE(CertificateMatchesKey(pair.certificate.get(), pair.key.get()));

  CertificateAndKey empty(nullptr, nullptr);
  EXPECT_EQ(empty.certificate, nullptr);
  EXPECT_EQ(empty.key, nullptr);
}

}  // namespace
