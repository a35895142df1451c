#include "Shared/Portable/Zendrel/OpenSSL/SignedMessageMaker.h"

#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/MIME/MediaTypes.h"
#include "Shared/Portable/Pipeline/IgnoreDataReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/ObjectRegistry.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

// Types only: nothing here links against the library.
#include <openssl/asn1.h>

namespace {

// A verification keeps these as the reason of a refusal and raises them again.
const ExceptionCopierRegistration<NotASignedMessage> notASignedMessageCopier;
const ExceptionCopierRegistration<ActionAuthorizationDenied> actionAuthorizationDeniedCopier;

}  // namespace

SignedMessageMaker::SignedMessageMaker() noexcept : contentTypeFields_(contentType_) {}

void SignedMessageMaker::SetTargets(LineReceiver& content, PKCS7Verification& verification) noexcept {
  content_ = &content;
  verification_ = &verification;
}

void SignedMessageMaker::Start(std::uint64_t /*offset*/) {
  verification_->Clear();
  contentType_.Reset(MediaTypes::TextPlain);
}

DataReceiver& SignedMessageMaker::Header(std::uint64_t /*offset*/, ConstData name) {
  if (name.View() == "content-type") return contentTypeFields_;
  return GetIgnoreDataReceiver();
}

void SignedMessageMaker::EndHeader(std::uint64_t /*offset*/) {}

LineReceiver& SignedMessageMaker::Body(std::uint64_t /*offset*/) {
  if (contentType_.MediaSubtype() != MediaTypes::MultipartSigned) throw NotASignedMessage();
  digests_.SetAlgorithms(contentType_.Micalg());
  signatureMaker_.SetTarget(*verification_);
  signatureMessage_.SetTarget(signatureMaker_);
  signatureSplitter_.Set(*content_, digests_, signatureMessage_);
  parts_.Set(signatureSplitter_, contentType_.Boundary());
  return parts_;
}

void SignedMessageMaker::End(std::uint64_t /*offset*/) { verification_->VerifyDigests(digests_); }

void VerifySignedText(ConstData text, LineReceiver& content, PKCS7Verification& verification,
                      SignatureAcceptancePolicy& policy) {
  SignedMessageMaker reader;
  reader.SetTargets(content, verification);
  MessageMaker message(reader);
  LineMaker lines(message);
  lines.Start();
  lines.Receive(text);
  lines.End();
  verification.ApplyPolicy(policy);
  verification.Check();
}

bool IsActionAuthorized(PKCS7_SIGNER_INFO* signer, bool defaultValue) {
  if (signer == nullptr) throw GetORVActionAuthorizationFailed();
  const ASN1_TYPE* value = Crypto::PKCS7_get_signed_attribute(signer, ActionAuthorizedNID());
  if (value != nullptr && value->type == V_ASN1_BOOLEAN) return value->value.boolean != 0;
  return defaultValue;
}

void CheckActionAuthorized(PKCS7_SIGNER_INFO* signer, bool required) {
  if (!IsActionAuthorized(signer, !required)) throw ActionAuthorizationDenied();
}
