#include "Shared/Portable/Masthead/FileListSignaturePolicy.h"

#include "Shared/Portable/Lines/IgnoreLineReceiver.h"
#include "Shared/Portable/Masthead/Masthead.h"
#include "Shared/Portable/Zendrel/OpenSSL/SignedMessageMaker.h"
#include "tests/Shared/Portable/Masthead/MastheadTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An administrator certificate with the operator's key, issued by the site.
AutoX509 Administrator() {
  return MastheadTest::IssueBySite(72, [](X509* certificate) {
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Admin"), -1, -1, 0);
    X509_NAME_add_entry_by_NID(name, NID_name, MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Type:Administrator"), -1, -1, 0);
  });
}

class FileListSignaturePolicyTest : public MastheadTest::SiteMastheadFixture {
protected:
  // Content signed with the operator's key under the given certificate.
  static std::string SignedAs(X509* certificate) {
    const AutoEVPKey key = TestPKI::LoadKey("operator");
    const AutoX509 site = TestPKI::LoadCertificate("site");
    const AutoX509 registrar = TestPKI::LoadCertificate("registrar");
    AutoX509Stack further;
    further.Push(site.get());
    further.Push(registrar.get());
    return MakeSignedMessage(ConstData(std::string_view("Content-Type: text/plain\n\nfiles")),
                             MessageSigner{certificate, {NID_sha256}}, key.get(), further.Get());
  }

  // Empty when accepted, else the name of the refusal's cause.
  std::string Judge(const std::string& text, FileListSignaturePolicy& policy) {
    PKCS7Verification verification;
    try {
      VerifySignedText(ConstData(text), IgnoreLineReceiver::Instance(), verification, policy);
      return "";
    } catch (const NoAuthorizedSignature& refusal) {
      if (refusal.Cause() == nullptr) return "no cause";
      try {
        refusal.Cause()->Rethrow();
      } catch (const FileListSignatureAuthorizationDenied&) {
        return "denied";
      } catch (const NoMastheadSignatureAvailable&) {
        return "no masthead";
      } catch (...) {
        return "other";
      }
    }
    return "other";
  }
};

TEST_F(FileListSignaturePolicyTest, RestrictedListsAcceptTheSiteKeyThePermittedSerialAndAdministrators) {
  const AutoX509 operatorCertificate = TestPKI::LoadCertificate("operator");  // serial 4, Type:Operator
  const AutoX509 administrator = Administrator();
  const std::string bySite = MastheadTest::SignBySite("Content-Type: text/plain\n\nfiles");
  const std::string byOperator = SignedAs(operatorCertificate.get());
  const std::string byAdministrator = SignedAs(administrator.get());
  struct Case {
    const std::string* text;
    bool restrict;
    std::int32_t permitted;
    bool allow;
    const char* outcome;
  };
  const Case cases[] = {
      {&bySite, true, 0, false, ""},
      {&byAdministrator, true, 0, false, ""},
      {&byOperator, true, 0, false, "denied"},
      {&byOperator, true, 4, true, ""},
      {&byOperator, true, 4, false, "denied"},
      {&byOperator, true, 5, true, "denied"},
      {&byOperator, false, 0, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(&c - cases));
    FileListSignaturePolicy policy(c.restrict, c.permitted, c.allow, false, "");
    policy.TrustMastheadSigners(masthead_.Verification());
    EXPECT_EQ(Judge(*c.text, policy), c.outcome);
  }
}

TEST_F(FileListSignaturePolicyTest, NothingIsAcceptedBeforeTheMastheadSignersAreTrusted) {
  FileListSignaturePolicy policy(false, 0, false, false, "");
  const AutoX509 root = TestPKI::LoadCertificate("root");
  policy.AddTrustedCertificate(root.get());
  EXPECT_EQ(Judge(MastheadTest::SignBySite("Content-Type: text/plain\n\nfiles"), policy), "no masthead");
}

}  // namespace
