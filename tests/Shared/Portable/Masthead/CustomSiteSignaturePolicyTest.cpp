#include "Shared/Portable/Masthead/CustomSiteSignaturePolicy.h"

#include "Shared/Portable/Lines/IgnoreLineReceiver.h"
#include "Shared/Portable/Masthead/Masthead.h"
#include "Shared/Portable/Masthead/MastheadPublishers.h"
#include "Shared/Portable/Zendrel/OpenSSL/CustomSiteRoles.h"
#include "Shared/Portable/Zendrel/OpenSSL/SignedMessageMaker.h"
#include "tests/Shared/Portable/Masthead/MastheadTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

ConstData Text(const char* text) { return ConstData(std::string_view(text)); }

// The operator's subject and key again, issued by the site, carrying the
// owner role of "alpha".
AutoX509 OperatorOwnerOfAlpha() {
  const AutoX509 subject = TestPKI::LoadCertificate("operator");
  return MastheadTest::IssueBySite(71, [&](X509* certificate) {
    X509_set_subject_name(certificate, X509_get_subject_name(subject.get()));
    const AutoX509Extension role = MakeRoleExtension(CustomSiteOwnerRole(Text("alpha")));
    X509_add_ext(certificate, role.get(), -1);
  });
}

class CustomSiteSignaturePolicyTest : public MastheadTest::SiteMastheadFixture {
protected:
  // Content signed by the site key itself.
  static std::string SignedBySite() { return MastheadTest::SignBySite("Content-Type: text/plain\n\ncontent"); }

  // Content signed by the operator, its role certificate offered with it when
  // asked.
  static std::string SignedByOperator(bool withRoleCertificate) {
    const AutoX509 operatorCertificate = TestPKI::LoadCertificate("operator");
    const AutoEVPKey key = TestPKI::LoadKey("operator");
    const AutoX509 site = TestPKI::LoadCertificate("site");
    const AutoX509 registrar = TestPKI::LoadCertificate("registrar");
    const AutoX509 role = OperatorOwnerOfAlpha();
    AutoX509Stack further;
    further.Push(site.get());
    further.Push(registrar.get());
    if (withRoleCertificate) further.Push(role.get());
    return MakeSignedMessage(Text("Content-Type: text/plain\n\ncontent"),
                             MessageSigner{operatorCertificate.get(), {NID_sha256}}, key.get(), further.Get());
  }

  void Verify(const std::string& text, const char* site, std::int32_t roleMode) {
    CustomSiteSignaturePolicy policy(masthead_.Verification(), site, roleMode);
    PKCS7Verification verification;
    VerifySignedText(ConstData(text), IgnoreLineReceiver::Instance(), verification, policy);
  }

  static bool UnauthorizedCause(const NoAuthorizedSignature& refusal) {
    if (refusal.Cause() == nullptr) return false;
    try {
      refusal.Cause()->Rethrow();
    } catch (const CustomSiteCertificateChainIsUnauthorized&) {
      return true;
    } catch (...) {
    }
    return false;
  }
};

TEST_F(CustomSiteSignaturePolicyTest, SiteKeyHoldsEveryRoleOfItsSitesInKnownModes) {
  EXPECT_NO_THROW(Verify(SignedBySite(), "alpha", 0));
  EXPECT_NO_THROW(Verify(SignedBySite(), "anything", 1));
  try {
    Verify(SignedBySite(), "alpha", 2);
    ADD_FAILURE() << "accepted under an unknown role mode";
  } catch (const NoAuthorizedSignature& refusal) {
    EXPECT_TRUE(UnauthorizedCause(refusal));
  }
}

TEST_F(CustomSiteSignaturePolicyTest, OperatorHoldsTheOwnerRoleOnlyThroughItsRoleCertificate) {
  EXPECT_NO_THROW(Verify(SignedByOperator(true), "alpha", 0));
  EXPECT_NO_THROW(Verify(SignedByOperator(true), "alpha", 1));
  for (const auto& [withRole, site] : {std::pair{true, "beta"}, std::pair{false, "alpha"}}) {
    SCOPED_TRACE(site);
    try {
      Verify(SignedByOperator(withRole), site, 1);
      ADD_FAILURE() << "accepted";
    } catch (const NoAuthorizedSignature& refusal) {
      EXPECT_TRUE(UnauthorizedCause(refusal));
    }
  }
}

TEST_F(CustomSiteSignaturePolicyTest, PublishersAreTheMastheadSitesChains) {
  const AutoX509 site = TestPKI::LoadCertificate("site");
  const AutoX509 registrar = TestPKI::LoadCertificate("registrar");
  const AutoX509 root = TestPKI::LoadCertificate("root");
  const AutoX509 operatorCertificate = TestPKI::LoadCertificate("operator");
  AutoX509Stack chain;
  chain.Push(operatorCertificate.get());
  chain.Push(site.get());
  chain.Push(registrar.get());
  chain.Push(root.get());
  EXPECT_TRUE(IsAuthorizedPublisher(masthead_.Verification(), chain.Get()));
  AutoX509Stack shifted;  // its third-last is the registrar, no site
  shifted.Push(registrar.get());
  shifted.Push(registrar.get());
  shifted.Push(root.get());
  EXPECT_FALSE(IsAuthorizedPublisher(masthead_.Verification(), shifted.Get()));
  EXPECT_THROW(RequireAuthorizedPublisher(masthead_.Verification(), shifted.Get()), CertificateNotAuthorizedToPublish);
}

}  // namespace
