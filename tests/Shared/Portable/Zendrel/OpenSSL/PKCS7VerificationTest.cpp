#include "Shared/Portable/Zendrel/OpenSSL/PKCS7Verification.h"

#include "Shared/Portable/Logging/LogWriterRegistration.h"
#include "Shared/Portable/Logging/LoggingThreadScope.h"
#include "Shared/Portable/Zendrel/OpenSSL/HashAlgorithmSettings.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/RevocationStore.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509VerifyError.h"
#include "tests/Shared/Portable/Logging/RecordingLogWriter.h"
#include "tests/Shared/Portable/Zendrel/OpenSSL/SigningTestSupport.h"

#include <gtest/gtest.h>

#include <openssl/pem.h>
#include <openssl/pkcs7.h>
#include <openssl/x509_vfy.h>

#include <string>
#include <string_view>

namespace {

using SigningTest::BothDigests;
using SigningTest::ChainOnlyPolicy;
using SigningTest::ReadSignedMessage;

constexpr std::string_view Content = "Name: value\n\nThe signed text.\n";

// A policy that is not a PKCS#7 policy.
class OtherPolicy : public SignatureAcceptancePolicy {};

// Refuses every signer with its own failure.
class RefusingPolicy : public PKCS7SignaturePolicy {
public:
  class Refused : public DebuggableException {};

protected:
  void CheckSignature(const SignerChain& /*signer*/) override { throw Refused(); }
};

// Restores the deployment's signature algorithms when a test changed them.
class SignatureAlgorithmsScope {
public:
  explicit SignatureAlgorithmsScope(std::vector<std::string> signatureNames) {
    HashAlgorithmSettings::Instance().Set({"sha256", "sha1"}, std::move(signatureNames));
  }
  ~SignatureAlgorithmsScope() { HashAlgorithmSettings::Instance().Set({"sha256", "sha1"}, {"sha256", "sha1"}); }
};

// The text of the failure Check raises, or "" when it passes.
std::string CheckText(PKCS7Verification& verification) {
  try {
    verification.Check();
    return "";
  } catch (const NoAuthorizedSignature& refusal) {
    return refusal.what();
  }
}

class PKCS7VerificationTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }

  void SetUp() override { policy_.AddTrustedCertificate(signer_.root.get()); }

  std::string Sign(std::set<int> digests, bool withIntermediates = true) {
    const AutoX509Stack intermediates = signer_.Intermediates();
    return MakeSignedMessage(ConstData(Content), signer_.With(std::move(digests)), signer_.key.get(),
                             withIntermediates ? intermediates.Get() : nullptr);
  }

  SigningTest::Signer signer_;
  ChainOnlyPolicy policy_;
  PKCS7Verification verification_;
};

TEST_F(PKCS7VerificationTest, SignerWithATrustedChainIsAccepted) {
  ReadSignedMessage(Sign(BothDigests), verification_);
  EXPECT_EQ(verification_.VerifiedSigners().size(), 2u);
  verification_.ApplyPolicy(policy_);
  ASSERT_EQ(verification_.AcceptedChains().size(), 2u);
  EXPECT_EQ(verification_.AcceptedChains()[0]->Count(), 4);
  EXPECT_NO_THROW(verification_.Check());

  // A copy stands on its own.
  PKCS7Verification copy;
  {
    PKCS7Verification original = verification_;
    copy = original;
  }
  EXPECT_EQ(copy.VerifiedSigners().size(), 2u);
  copy.ApplyPolicy(policy_);
  EXPECT_NO_THROW(copy.Check());
}

TEST_F(PKCS7VerificationTest, DigestOutsideTheSignatureListIsTheCauseOfTheRefusal) {
  const SignatureAlgorithmsScope onlySHA1({"sha1"});
  ReadSignedMessage(Sign({HashAlgorithms::SHA256}), verification_);
  EXPECT_TRUE(verification_.VerifiedSigners().empty());
  verification_.ApplyPolicy(policy_);
  try {
    verification_.Check();
    FAIL() << "accepted";
  } catch (const NoVerifiedSignature&) {
    FAIL() << "the cause was lost";
  } catch (const NoAuthorizedSignature& refusal) {
    ASSERT_NE(refusal.Cause(), nullptr);
    EXPECT_STREQ(refusal.Cause()->What(), "Digest Algorithm \"sha256\" not allowed or invalid");
    EXPECT_EQ(std::string(refusal.what()),
              "class NoAuthorizedSignature (Digest Algorithm \"sha256\" not allowed or invalid)");
    EXPECT_THROW(refusal.Cause()->Rethrow(), NoAuthorizedDigestAlgorithm);
  }
}

TEST_F(PKCS7VerificationTest, MD5IsNeverASignatureAlgorithm) {
  const SignatureAlgorithmsScope withMD5({"md5", "sha1"});
  EXPECT_FALSE(HashAlgorithmSettings::Instance().IsSignatureAlgorithm(UTF8Ref(std::string_view("md5"))));
  const SigningTest::Signer signer;
  EXPECT_THROW(MakeSignedMessage(ConstData(Content), signer.With({HashAlgorithms::MD5}), signer.key.get()),
               MD5SignatureRefused);
}

TEST_F(PKCS7VerificationTest, RefusalsNameWhatWentWrong) {
  struct Case {
    const char* name;
    std::string message;
    bool trustRoot;
    std::string expected;
  };
  std::string tampered = Sign(BothDigests);
  tampered[tampered.find("signed text")] = 'S';
  std::string noCertificates =
      MakeSignedMessage(ConstData(Content), signer_.With(BothDigests), signer_.key.get(), nullptr, std::nullopt, true);
  const std::vector<Case> cases = {
      {"content changed", tampered, true, "(class PKCS7SignatureVerifyFailed))"},
      {"no certificates", noCertificates, true, "class NoVerifiedSignature"},
      {"untrusted root", Sign(BothDigests), false, "class NoAuthorizedSignature (class X509VerifyError<20>)"},
      {"chain incomplete", Sign(BothDigests, false), true, "class NoAuthorizedSignature (class X509VerifyError<20>)"},
      {"not signed", std::string("Content-Type: text/plain\n\n") + std::string(Content), true,
       "class NotASignedMessage"},
  };
  for (const Case& c : cases) {
    ChainOnlyPolicy policy;
    if (c.trustRoot) policy.AddTrustedCertificate(signer_.root.get());
    if (!c.trustRoot) policy.ResetStore();
    PKCS7Verification verification;
    std::string text;
    try {
      ReadSignedMessage(c.message, verification);
      verification.ApplyPolicy(policy);
      text = CheckText(verification);
    } catch (const NoAuthorizedSignature& refusal) {
      text = refusal.what();
    }
    EXPECT_NE(text.find(c.expected), std::string::npos) << c.name << ": " << text;
  }
}

TEST_F(PKCS7VerificationTest, PolicyDecidesAfterTheChainIsBuilt) {
  ReadSignedMessage(Sign(BothDigests), verification_);
  OtherPolicy other;
  verification_.ApplyPolicy(other);
  EXPECT_EQ(CheckText(verification_), "class NoAuthorizedSignature");

  RefusingPolicy refusing;
  refusing.AddTrustedCertificate(signer_.root.get());
  verification_.ApplyPolicy(refusing);
  EXPECT_NE(CheckText(verification_).find("RefusingPolicy::Refused)"), std::string::npos);
}

TEST_F(PKCS7VerificationTest, ExpiredSignerIsAcceptedOnlyWhenThePolicyIgnoresValidity) {
  const AutoX509 expired = TestPKI::LoadCertificate("expired");
  const AutoEVPKey expiredKey = TestPKI::LoadKey("expired");
  AutoX509Stack registrar;
  registrar.Push(signer_.registrar.get());
  const std::string message = MakeSignedMessage(
      ConstData(Content), MessageSigner{expired.get(), BothDigests}, expiredKey.get(), registrar.Get());

  ReadSignedMessage(message, verification_);
  ASSERT_EQ(verification_.VerifiedSigners().size(), 2u);
  verification_.ApplyPolicy(policy_);
  EXPECT_EQ(CheckText(verification_), "class NoAuthorizedSignature (class X509VerifyError<10>)");

  auto* writer = new RecordingLogWriter({"critical"});
  const LoggingThreadScope loggingThread;
  const LogWriterRegistration registration{std::unique_ptr<LogWriter>(writer)};
  policy_.IgnoreValidityPeriod();
  verification_.ApplyPolicy(policy_);
  EXPECT_NO_THROW(verification_.Check());
  const std::vector<std::string> lines = writer->Formatted();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "Signature verification accepts a certificate that has expired: \"Test Expired\"");
  // The store made afresh keeps the callback.
  policy_.ResetStore();
  policy_.AddTrustedCertificate(signer_.root.get());
  verification_.ApplyPolicy(policy_);
  EXPECT_NO_THROW(verification_.Check());
}

TEST_F(PKCS7VerificationTest, CRLCarriedByTheSignatureRevokesItsSigner) {
  // The registrar's CRL lists the expired certificate.
  const AutoX509 expired = TestPKI::LoadCertificate("expired");
  const AutoEVPKey expiredKey = TestPKI::LoadKey("expired");
  HashSet signing;
  signing.SetAlgorithms(BothDigests);
  CanonicalizeText(ConstData(Content), signing);
  AutoX509Stack registrar;
  registrar.Push(signer_.registrar.get());
  AutoPKCS7 signature = MakeDetachedSignature({MessageSigner{expired.get(), BothDigests}}, expiredKey.get(), signing,
                                              registrar.Get(), std::nullopt, false);
  const std::string pem = TestPKI::ReadFile(TestPKI::Path("registrar.crl"));
  AutoBIO bio = NewMemoryBIO(ConstData(pem));
  X509_CRL* crl = PEM_read_bio_X509_CRL(bio.get(), nullptr, nullptr, nullptr);
  ASSERT_NE(crl, nullptr);
  ASSERT_EQ(PKCS7_add_crl(signature.get(), crl), 1);
  X509_CRL_free(crl);

  HashSet content;
  content.SetAlgorithms(BothDigests);
  CanonicalizeText(ConstData(Content), content);
  verification_.AddSignature(std::move(signature));
  verification_.VerifyDigests(content);
  ASSERT_EQ(verification_.VerifiedSigners().size(), 2u);
  policy_.IgnoreValidityPeriod();
  verification_.ApplyPolicy(policy_);
  const std::string refusal = CheckText(verification_);
  RevocationStore::Instance().ReplaceFromDER(ConstData());
  EXPECT_EQ(refusal, "class NoAuthorizedSignature (class CertificateRevoked)");
}

TEST_F(PKCS7VerificationTest, ContentDigestedWithoutSHA1StillVerifiesTheSHA256Signer) {
  std::string message = Sign(BothDigests);
  const std::string both = "micalg=\"SHA1,SHA256\"";
  message.replace(message.find(both), both.size(), "micalg=\"sha-256\"");
  ReadSignedMessage(message, verification_);
  ASSERT_EQ(verification_.VerifiedSigners().size(), 1u);
  EXPECT_EQ(SignerInfoDigestNID(verification_.VerifiedSigners()[0].signerInfo), HashAlgorithms::SHA256);
}

TEST_F(PKCS7VerificationTest, ChainCertificatesMayComeFromTheCaller) {
  // Reading a digest finishes it: the signer and the verifier digest apart.
  HashSet signed_;
  signed_.SetAlgorithms(BothDigests);
  CanonicalizeText(ConstData(Content), signed_);
  HashSet content;
  content.SetAlgorithms(BothDigests);
  CanonicalizeText(ConstData(Content), content);
  const AutoX509Stack intermediates = signer_.Intermediates();
  for (const bool leaveOut : {false, true}) {
    PKCS7Verification verification;
    verification.AddSignature(MakeDetachedSignature({signer_.With(BothDigests)}, signer_.key.get(), signed_, nullptr,
                                                    std::nullopt, leaveOut));
    verification.VerifyDigests(content);
    verification.ApplyPolicy(policy_);
    EXPECT_THROW(verification.Check(), NoAuthorizedSignature) << leaveOut;

    AutoX509Stack extra(intermediates.Get());
    if (leaveOut) extra.Push(signer_.certificate.get());
    verification.AddChainCertificates(extra.Get());
    verification.VerifyDigests(content);
    EXPECT_EQ(verification.VerifiedSigners().size(), 2u) << leaveOut;
    verification.ApplyPolicy(policy_);
    EXPECT_NO_THROW(verification.Check()) << leaveOut;
  }
}

TEST_F(PKCS7VerificationTest, OnlyDetachedSignedDataIsKept) {
  HashSet content;
  content.SetAlgorithms(BothDigests);
  CanonicalizeText(ConstData(Content), content);
  AutoPKCS7 attached =
      MakeDetachedSignature({signer_.With(BothDigests)}, signer_.key.get(), content, nullptr, std::nullopt, false);
  // Signed data that carries its content says nothing about the content beside it.
  attached->d.sign->contents->d.data = ASN1_OCTET_STRING_new();
  verification_.AddSignature(std::move(attached));
  verification_.AddSignature(NewPKCS7());
  EXPECT_TRUE(verification_.Signatures().empty());
  verification_.VerifyDigests(content);
  EXPECT_EQ(CheckText(verification_), "class NoVerifiedSignature");
}

}  // namespace
