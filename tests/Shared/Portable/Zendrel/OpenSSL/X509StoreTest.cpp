#include "Shared/Portable/Zendrel/OpenSSL/X509Store.h"

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateFiles.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509VerifyError.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Support/TestPKI.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/obj_mac.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <string>
#include <vector>

namespace {

AutoX509 Member(const std::string& name) {
  return ReadCertificatePEMFile(FileLocation(UTF8Ref(TestPKI::CertificatePath(name))));
}

class X509StoreTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }

  void SetUp() override {
    X509Store::AddCertificate(store_.get(), root_.get());
    untrusted_.Push(registrar_.get());
  }

  AutoX509Store store_ = NewX509Store();
  AutoX509 root_ = Member("root");
  AutoX509 registrar_ = Member("registrar");
  AutoX509 site_ = Member("site");
  AutoX509 operator_ = Member("operator");
  AutoX509 expired_ = Member("expired");
  AutoX509Stack untrusted_;
};

TEST_F(X509StoreTest, VerifiedChainRunsFromTheCertificateToTheTrustedRoot) {
  untrusted_.Push(site_.get());
  const AutoX509Stack chain =
      VerifyCertificateChain(store_.get(), operator_.get(), untrusted_.Get(), X509_PURPOSE_ANY);
  const std::vector<X509*> expected = {operator_.get(), site_.get(), registrar_.get(), root_.get()};
  ASSERT_EQ(chain.Count(), static_cast<int>(expected.size()));
  for (int index = 0; index < chain.Count(); ++index)
    EXPECT_EQ(X509_cmp(chain.At(index).get(), expected[static_cast<std::size_t>(index)]), 0) << index;
}

TEST_F(X509StoreTest, ExpiredCertificateRaisesItsOwnClassWithCode10) {
  try {
    VerifyCertificateChain(store_.get(), expired_.get(), untrusted_.Get(), X509_PURPOSE_ANY);
    FAIL() << "nothing thrown";
  } catch (const X509VerifyError<X509_V_ERR_CERT_HAS_EXPIRED>& error) {
    const X509VerifyGenericError& generic = error;
    EXPECT_EQ(generic.Code(), 10);
  }
}

TEST_F(X509StoreTest, FailuresOfTheChainAndOfItsInputs) {
  // Without the site certificate the operator's issuer cannot be found.
  try {
    VerifyCertificateChain(store_.get(), operator_.get(), untrusted_.Get(), X509_PURPOSE_ANY);
    FAIL() << "nothing thrown";
  } catch (const X509VerifyGenericError& error) {
    EXPECT_EQ(error.Code(), X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY);
    EXPECT_STREQ(error.what(), "class X509VerifyError<20>");
  }
  // A root that is not in the store is not trusted, even when offered.
  AutoX509Store empty = NewX509Store();
  AutoX509Stack withRoot;
  withRoot.Push(root_.get());
  EXPECT_THROW(VerifyCertificateChain(empty.get(), registrar_.get(), withRoot.Get(), X509_PURPOSE_ANY),
               X509VerifyError<X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN>);
  EXPECT_THROW(VerifyCertificateChain(nullptr, registrar_.get(), nullptr, X509_PURPOSE_ANY), NoTrustedCertificates);
}

TEST_F(X509StoreTest, AddUniqueAddsACertificateOnce) {
  EXPECT_TRUE(X509Store::Contains(store_.get(), root_.get()));
  EXPECT_FALSE(X509Store::Contains(store_.get(), registrar_.get()));
  X509Store::AddUnique(store_.get(), registrar_.get());
  X509Store::AddUnique(store_.get(), registrar_.get());
  // A copy read again from its file is the same certificate.
  X509Store::AddUnique(store_.get(), Member("registrar").get());
  EXPECT_TRUE(X509Store::Contains(store_.get(), registrar_.get()));
  EXPECT_EQ(sk_X509_OBJECT_num(X509_STORE_get0_objects(store_.get())), 2);
}

// A certificate with one common name of the string type, signed by the key.
AutoX509 NameOnlyCertificate(const char* subject, const char* issuer, int type, EVP_PKEY* publicKey,
                             EVP_PKEY* signer) {
  AutoX509 certificate(X509_new());
  const auto name = [type](const char* text) {
    X509_NAME* made = X509_NAME_new();
    X509_NAME_add_entry_by_NID(made, NID_commonName, type, reinterpret_cast<const unsigned char*>(text), -1, -1, 0);
    return made;
  };
  X509_NAME* subjectName = name(subject);
  X509_NAME* issuerName = name(issuer);
  X509_set_subject_name(certificate.get(), subjectName);
  X509_set_issuer_name(certificate.get(), issuerName);
  X509_NAME_free(subjectName);
  X509_NAME_free(issuerName);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 7);
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -60);
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
  X509_set_pubkey(certificate.get(), publicKey);
  X509_sign(certificate.get(), signer, EVP_sha256());
  return certificate;
}

// The leaf names its issuer with other case and spacing than the root's
// subject. Issuers are found by the system's name comparison: such names are
// the same in printable strings and differ in UTF-8 strings (which the
// library alone would take as the same).
TEST_F(X509StoreTest, IssuersAreFoundByTheSystemsNameComparison) {
  const AutoEVPKey rootKey(EVP_EC_gen("P-256"));
  const AutoEVPKey leafKey(EVP_EC_gen("P-256"));
  for (const int type : {V_ASN1_PRINTABLESTRING, V_ASN1_UTF8STRING}) {
    SCOPED_TRACE(type);
    const AutoX509 root = NameOnlyCertificate("Spaced  Root", "Spaced  Root", type, rootKey.get(), rootKey.get());
    const AutoX509 leaf = NameOnlyCertificate("Leaf", "spaced root", type, leafKey.get(), rootKey.get());
    const AutoX509Store store = NewX509Store();
    X509Store::AddCertificate(store.get(), root.get());
    if (type == V_ASN1_PRINTABLESTRING) {
      const AutoX509Stack chain = VerifyCertificateChain(store.get(), leaf.get(), nullptr, X509_PURPOSE_ANY);
      ASSERT_EQ(chain.Count(), 2);
      EXPECT_EQ(X509_cmp(chain.At(1).get(), root.get()), 0);
    } else {
      EXPECT_THROW(VerifyCertificateChain(store.get(), leaf.get(), nullptr, X509_PURPOSE_ANY),
                   X509VerifyError<X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY>);
    }
  }
}

TEST(X509VerifyError, EachTableCodeHasItsClassAndOtherCodesTheGenericOne) {
  for (int code = -1; code <= 52; ++code) {
    SCOPED_TRACE(code);
    const bool ownClass = (code >= 2 && code <= 32) || code == 50;
    try {
      ThrowX509VerifyError(code);
    } catch (const X509VerifyGenericError& error) {
      EXPECT_EQ(error.Code(), code);
      const std::string expected =
          ownClass ? "class X509VerifyError<" + std::to_string(code) + ">" : "class X509VerifyGenericError";
      EXPECT_EQ(error.what(), expected);
    }
  }
}

TEST(CertificateFiles, PEMFilesReadAndWrittenAndOtherFilesRefused) {
  InitializeOpenSSL(false);
  TemporaryDirectory directory;
  ASSERT_TRUE(directory.Made());
  const AutoX509 site = Member("site");

  const FileLocation written = directory.Location("written.pem");
  WriteCertificatePEMFile(site.get(), written);
  EXPECT_EQ(X509_cmp(ReadCertificatePEMFile(written).get(), site.get()), 0);
  EXPECT_EQ(X509_cmp(ReadCertificatePEMBytes(ConstData(TestPKI::ReadFile(TestPKI::ChainPath()))).get(),
                     Member("operator").get()),
            0);

  // The first certificate of a DER file, a text without one, a missing file.
  unsigned char* der = nullptr;
  const int length = i2d_X509(site.get(), &der);
  WriteTestFile(directory.Join("site.der"), std::string(reinterpret_cast<const char*>(der), length));
  OPENSSL_free(der);
  WriteTestFile(directory.Join("text.pem"), "no certificate here\n");
  EXPECT_TRUE(IsPEMCertificateFile(written));
  EXPECT_FALSE(IsPEMCertificateFile(directory.Location("site.der")));
  EXPECT_FALSE(IsPEMCertificateFile(directory.Location("text.pem")));
  EXPECT_FALSE(IsPEMCertificateFile(directory.Location("missing.pem")));
  EXPECT_THROW(ReadCertificatePEMFile(directory.Location("missing.pem")), BIO_read_filenameFailed);
  EXPECT_THROW(ReadCertificatePEMFile(directory.Location("text.pem")), PEMReadX509Failed);
  EXPECT_THROW(WriteCertificatePEMFile(site.get(), directory.Location("missing/written.pem")),
               BIO_write_filenameFailed);
}

}  // namespace
