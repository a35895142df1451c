#include "Shared/Portable/Masthead/MastheadEncryptionCertificate.h"

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Masthead/Masthead.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"
#include "tests/Shared/Portable/Masthead/MastheadTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using MastheadTest::MastheadEntity;
using MastheadTest::SignBySite;
using MastheadTest::SiteHeaders;

const std::string NamePart = "Content-Type: text/plain\n\nThe Test Site";

class MastheadEncryptionCertificateTest : public MastheadTest::Fixture {
protected:
  FileLocation Write(const std::string& text) {
    const std::string path = directory_.Join("masthead.afxm");
    std::ofstream(path, std::ios::binary) << text;
    return FileLocation(UTF8Ref(path));
  }
};

TEST_F(MastheadEncryptionCertificateTest, ReadsThePEMCertificateOfTheVerifiedMasthead) {
  const std::string pem = TestPKI::ReadFile(TestPKI::CertificatePath("site"));
  const std::string part = "Content-Type: text/plain\nContent-ID: Encryption-Certificate\n\n" + pem;
  const FileLocation file = Write(SignBySite(MastheadEntity(SiteHeaders, {NamePart, part})));
  const AutoX509 certificate = ReadEncryptionCertificate(file);
  const AutoX509 site = TestPKI::LoadCertificate("site");
  EXPECT_TRUE(SameCertificate(certificate.get(), site.get()));

  const std::string empty = "Content-Type: text/plain\nContent-ID: Encryption-Certificate\n\nno certificate";
  EXPECT_THROW(ReadEncryptionCertificate(Write(SignBySite(MastheadEntity(SiteHeaders, {NamePart, empty})))),
               PEMReadX509Failed);
  EXPECT_THROW(ReadEncryptionCertificate(Write(SignBySite(MastheadEntity(SiteHeaders, {NamePart})))),
               NoEncryptionCertificateFound);
  // Unsigned: the certificate of a masthead nobody vouches for is not taken.
  EXPECT_THROW(ReadEncryptionCertificate(ConstData(MastheadEntity(SiteHeaders, {part}))), NoAuthorizedSignature);
}

TEST_F(MastheadEncryptionCertificateTest, FIPSRequirementIsReadWithoutTheSignatureAndConfirmedWithIt) {
  std::string signedText = SignBySite(MastheadEntity(SiteHeaders + "X-ORV-Require-FIPS-Cryptography: 1\n", {NamePart}));
  const FileLocation file = Write(signedText);
  EXPECT_TRUE(MastheadFileRequiresFIPS(file));
  EXPECT_NO_THROW(ConfirmMastheadFIPSChoice(file, true));
  EXPECT_THROW(ConfirmMastheadFIPSChoice(file, false), MastheadFIPSChoiceMismatch);

  EXPECT_FALSE(MastheadFileRequiresFIPS(Write(SignBySite(MastheadEntity(SiteHeaders, {NamePart})))));

  // A masthead whose signature no longer verifies still answers, but the
  // choice it gave cannot be confirmed.
  signedText.replace(signedText.find("Require-FIPS-Cryptography: 1"), 28, "Require-FIPS-Cryptography: 0");
  const FileLocation altered = Write(signedText);
  EXPECT_FALSE(MastheadFileRequiresFIPS(altered));
  EXPECT_THROW(ConfirmMastheadFIPSChoice(altered, false), NoAuthorizedSignature);
}

}  // namespace
