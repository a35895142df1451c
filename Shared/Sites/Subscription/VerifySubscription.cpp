#include "Shared/Sites/Subscription/VerifySubscription.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Charsets/CodePageConversion.h"
#include "Shared/Portable/Lines/IgnoreLineReceiver.h"
#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/Masthead/FileListSignaturePolicy.h"
#include "Shared/Portable/Masthead/Masthead.h"
#include "Shared/Portable/MIME/MessageMaker.h"
#include "Shared/Portable/MIME/MessageReceiver.h"
#include "Shared/Portable/Pipeline/IgnoreDataReceiver.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Stack.h"
#include "Shared/Portable/Zendrel/OpenSSL/PKCS7Verification.h"
#include "Shared/Portable/Zendrel/OpenSSL/SignedMessageMaker.h"

#include <string>

namespace {

bool NameIs(ConstData name, std::string_view expected) {
  return LowerCasedCopy(name.View()) == expected;
}

// Collects the content message's Subject and compares it with the site's
// texts when the message ends.
class VerifySubscriptionReceiver : public MessageReceiver {
public:
  explicit VerifySubscriptionReceiver(UTF8Ref siteURL) {
    const auto url = ConvertUTF8ToLocal8Bit(siteURL);
    const std::string lowered = LowerCasedCopy(url.View());
    subscribe_ = "subscribe to site " + lowered;
    unsubscribe_ = "unsubscribe from site " + lowered;
  }

  void Start(std::uint64_t) override { subject_.clear(); }
  DataReceiver& Header(std::uint64_t, ConstData name) override {
    if (NameIs(name, "subject")) return subjectReceiver_;
    return ignore_;
  }
  void EndHeader(std::uint64_t) override {}
  LineReceiver& Body(std::uint64_t) override { return ignoreLines_; }
  void End(std::uint64_t) override {
    const std::string subject = LowerCasedCopy(subject_);
    if (subject != subscribe_ && subject != unsubscribe_) throw InvalidSubscription();
  }

private:
  std::string subscribe_;
  std::string unsubscribe_;
  std::string subject_;
  StringReceiver subjectReceiver_{subject_};
  IgnoreDataReceiver ignore_;
  IgnoreLineReceiver ignoreLines_;
};

}  // namespace

void LineTee2::Start(std::uint64_t offset) {
  first_.Start(offset);
  second_.Start(offset);
}

void LineTee2::ReceiveText(ConstData text) {
  first_.ReceiveText(text);
  second_.ReceiveText(text);
}

void LineTee2::EndLine(LineBreakOffsets lineBreak) {
  first_.EndLine(lineBreak);
  second_.EndLine(lineBreak);
}

void LineTee2::End(std::uint64_t offset) {
  first_.End(offset);
  second_.End(offset);
}

void VerifySubscription(ConstData signedAction, UTF8Ref siteURL, const Masthead& masthead,
                        PKCS7Verification& verification, LineReceiver& content) {
  FileListSignaturePolicy policy(false, 0, false, true, "actionsite");
  policy.TrustMastheadSigners(masthead.Verification());

  VerifySubscriptionReceiver subject(siteURL);
  MessageMaker subjectMessage(subject);
  LineTee2 tee(content, subjectMessage);
  SignedMessageMaker signedMessage;
  signedMessage.SetTargets(tee, verification);
  MessageMaker message(signedMessage);
  LineMaker lines(message);
  lines.Start();
  lines.Receive(signedAction);
  lines.End();

  verification.ApplyPolicy(policy);
  verification.Check();
}

void VerifySubscription(ConstData signedAction, UTF8Ref siteURL, const Masthead& masthead, X509* certificate) {
  PKCS7Verification verification;
  AutoX509Stack chain;
  chain.Push(certificate);
  verification.AddChainCertificates(chain.Get());
  IgnoreLineReceiver ignore;
  VerifySubscription(signedAction, siteURL, masthead, verification, ignore);
}
