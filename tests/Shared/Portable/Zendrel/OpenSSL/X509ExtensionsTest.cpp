#include "Shared/Portable/Zendrel/OpenSSL/X509Extensions.h"

#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Stack.h"
#include "Shared/Portable/Zendrel/OpenSSL/ObjectRegistry.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "tests/Shared/Portable/Zendrel/OpenSSL/TestPKIObjects.h"

#include <gtest/gtest.h>

#include <openssl/x509v3.h>

namespace {

class X509ExtensionsTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }
  void TearDown() override { Crypto::ERR_clear_error(); }
};

TEST_F(X509ExtensionsTest, KeyUsageSetsTheMaskedBitsAndIsCritical) {
  AutoX509Extension extension = MakeKeyUsageExtension(0x21);
  EXPECT_EQ(Crypto::X509_EXTENSION_get_critical(extension.get()), 1);
  auto* bits = static_cast<ASN1_BIT_STRING*>(Crypto::X509V3_EXT_d2i(extension.get()));
  ASSERT_NE(bits, nullptr);
  for (int n = 0; n < 9; ++n) EXPECT_EQ(Crypto::ASN1_BIT_STRING_get_bit(bits, n), n == 0 || n == 5 ? 1 : 0) << n;
  Crypto::ASN1_BIT_STRING_free(bits);
}

TEST_F(X509ExtensionsTest, SupportingCertificatesTravelInACertificateAndAreReadByIdentifier) {
  const std::string pem = TestPKI::ReadFile(TestPKI::ChainPath());
  AutoBIO bio = NewMemoryBIO(ConstData(pem));
  AutoX509Stack chain = ReadX509StackPEM(bio.get());

  const int nid = CRLSupportingCertificatesExtensionNID();
  EXPECT_EQ(nid, CRLSupportingCertificatesNID());
  EXPECT_EQ(CRLSupportingCertificatesExtensionNID(), nid);
  AutoX509Extension extension = MakeX509Extension(nid, false, chain.Get());
  EXPECT_EQ(Crypto::X509_EXTENSION_get_critical(extension.get()), 0);

  AutoX509 carrier = DuplicateX509(chain.At(0).get());
  AddCertificateExtension(carrier.get(), extension.get());
  SignX509(carrier.get(), TestPKI::LoadKey("site").get(), Crypto::EVP_sha256());  // encodes it anew
  const std::vector<std::uint8_t> der = CertificateToDER(carrier.get());
  AutoX509 reread = X509FromDER(ConstData(der.data(), der.size()));
  AutoX509Stack decoded =
      AutoX509Stack::Adopt(static_cast<X509Stack*>(Crypto::X509_get_ext_d2i(reread.get(), nid, nullptr, nullptr)));
  ASSERT_EQ(decoded.Count(), 4);
  for (int i = 0; i < 4; ++i) {
    bool found = false;
    for (int j = 0; j < 4; ++j) found = found || Crypto::X509_cmp(decoded.At(i).get(), chain.At(j).get()) == 0;
    EXPECT_TRUE(found) << i;
  }
}

TEST_F(X509ExtensionsTest, IndirectRevocationListsHaveTheirTypeRegistered) {
  const int nid = IndirectRevocationListExtensionNID();
  EXPECT_EQ(nid, IndirectRevocationListNID());
  EXPECT_THROW(MakeX509Extension(NID_undef, false, nullptr), MakeX509Extension_Failed);
}

}  // namespace
