// Reads an S/MIME multipart/signed message: the content part goes line by
// line to the content receiver and, in its CR LF form, into the digests the
// "micalg" parameter names; the signature part fills a PKCS7Verification,
// whose signatures are checked against those digests when the message ends.
// The caller then applies its acceptance policy and calls Check. A message
// that is not multipart/signed raises NotASignedMessage at its body.
#pragma once

#include "Shared/Portable/MIME/ContentTypeReceiver.h"
#include "Shared/Portable/MIME/MessageMaker.h"
#include "Shared/Portable/MIME/MessageReceiver.h"
#include "Shared/Portable/MIME/MultipartSplitter.h"
#include "Shared/Portable/MIME/SignatureSplitter.h"
#include "Shared/Portable/MIME/StructuredFieldMaker.h"
#include "Shared/Portable/Zendrel/OpenSSL/HashSet.h"
#include "Shared/Portable/Zendrel/OpenSSL/PKCS7Verification.h"
#include "Shared/Portable/Zendrel/OpenSSL/SignatureMaker.h"

#include <cstdint>

class LineReceiver;

// The message's Content-Type is not multipart/signed (or it has none): an
// unsigned document is refused as one without a verified signature.
class NotASignedMessage : public NoVerifiedSignature {};

class SignedMessageMaker : public MessageReceiver {
public:
  SignedMessageMaker() noexcept;
  // The stages point at each other.
  SignedMessageMaker(const SignedMessageMaker&) = delete;
  SignedMessageMaker& operator=(const SignedMessageMaker&) = delete;

  // Neither is owned; set both before Start.
  void SetTargets(LineReceiver& content, PKCS7Verification& verification) noexcept;

  // Empties the verification.
  void Start(std::uint64_t offset) override;
  DataReceiver& Header(std::uint64_t offset, ConstData name) override;
  void EndHeader(std::uint64_t offset) override;
  // NotASignedMessage unless the message is multipart/signed.
  LineReceiver& Body(std::uint64_t offset) override;
  // Verifies the signatures against the content's digests.
  void End(std::uint64_t offset) override;

private:
  PKCS7Verification* verification_ = nullptr;
  LineReceiver* content_ = nullptr;
  ContentTypeReceiver contentType_;
  StructuredFieldMaker contentTypeFields_;
  HashSet digests_;
  SignatureMaker signatureMaker_;
  MessageMaker signatureMessage_;
  SignatureSplitter signatureSplitter_;
  MultipartSplitter parts_;
};

// Reads a whole signed message held in memory, sends its content's lines to
// the content receiver, and raises unless the policy accepts a signer.
void VerifySignedText(ConstData text, LineReceiver& content, PKCS7Verification& verification,
                      SignatureAcceptancePolicy& policy);

// The signer info to check is null.
class GetORVActionAuthorizationFailed : public DebuggableException {};
// The signer may not authorise actions.
class ActionAuthorizationDenied : public DebuggableException {};

// The signer's action-authorised attribute when it is a BOOLEAN, else the
// default. GetORVActionAuthorizationFailed for a null signer info.
bool IsActionAuthorized(PKCS7_SIGNER_INFO* signer, bool defaultValue);
// ActionAuthorizationDenied when the attribute says no, or when it is absent
// and required.
void CheckActionAuthorized(PKCS7_SIGNER_INFO* signer, bool required);
