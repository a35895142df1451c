#include "Shared/Sites/Subscription/VerifySubscription.h"

#include "Shared/Portable/Lines/LineListMaker.h"
#include "Shared/Portable/Zendrel/OpenSSL/PKCS7Verification.h"
#include "tests/Shared/Portable/Masthead/MastheadTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr char SiteURL[] = "http://content.test:52311/cgi-bin/Patches";

// An action text signed with the operator key, the site as its further
// certificate.
std::string SignedAction(const std::string& subject) {
  const AutoX509 certificate = TestPKI::LoadCertificate("operator");
  const AutoEVPKey key = TestPKI::LoadKey("operator");
  const AutoX509 site = TestPKI::LoadCertificate("site");
  AutoX509Stack further;
  further.Push(site.get());
  const std::string content = "Content-Type: text/plain\n" + subject + "\n\nsubscribe\n";
  return MakeSignedMessage(ConstData(content), MessageSigner{certificate.get(), {NID_sha1, NID_sha256}}, key.get(),
                           further.Get());
}

class VerifySubscriptionTest : public MastheadTest::SiteMastheadFixture {
protected:
  AutoX509 operator_ = TestPKI::LoadCertificate("operator");
};

}  // namespace

TEST_F(VerifySubscriptionTest, AcceptsSubjectsThatNameTheSite) {
  for (const std::string& subject :
       {std::string("Subject: Subscribe to Site ") + SiteURL, std::string("Subject: SUBSCRIBE TO SITE ") + SiteURL,
        std::string("subject: Unsubscribe from Site http://CONTENT.test:52311/cgi-bin/Patches")}) {
    SCOPED_TRACE(subject);
    EXPECT_NO_THROW(VerifySubscription(ConstData(SignedAction(subject)), UTF8Ref(SiteURL), masthead_, operator_.get()));
  }
}

TEST_F(VerifySubscriptionTest, PassesTheContentOnAndFillsTheVerification) {
  PKCS7Verification verification;
  LineListMaker::LineList lines;
  LineListMaker content;
  content.SetTarget(&lines);
  VerifySubscription(ConstData(SignedAction(std::string("Subject: Subscribe to Site ") + SiteURL)),
                     UTF8Ref(SiteURL), masthead_, verification, content);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0].View(), "Content-Type: text/plain");
  EXPECT_EQ(lines[3].View(), "subscribe");
  EXPECT_EQ(verification.VerifiedSigners().size(), 2u);
}

TEST_F(VerifySubscriptionTest, RefusesOtherSitesAndUnacceptableSigners) {
  for (const std::string& subject : {std::string("Subject: Subscribe to Site http://other.test/Patches"),
                                    std::string("Subject: Subscribe to Site ") + SiteURL + "2",
                                    std::string("X-Other: Subscribe to Site ") + SiteURL}) {
    SCOPED_TRACE(subject);
    EXPECT_THROW(VerifySubscription(ConstData(SignedAction(subject)), UTF8Ref(SiteURL), masthead_, operator_.get()),
                 InvalidSubscription);
  }
  // A masthead that vouches for nobody accepts no signer.
  const Masthead unverified;
  EXPECT_THROW(VerifySubscription(ConstData(SignedAction(std::string("Subject: Subscribe to Site ") + SiteURL)),
                                  UTF8Ref(SiteURL), unverified, operator_.get()),
               NoAuthorizedSignature);
}
