// The verification of the detached PKCS#7 signatures of one signed message,
// filled in three steps: AddSignature while the message is read,
// VerifyDigests against the content's digests when it has ended, ApplyPolicy
// with the reader's policy; then Check raises unless a signer was accepted.
// Failures of single signers never escape those steps: the last one is kept
// and becomes the cause that Check reports.
#pragma once

#include "Shared/Portable/Exceptions/CaughtException.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoPKCS7.h"
#include "Shared/Portable/Zendrel/OpenSSL/PKCS7SignaturePolicy.h"

#include <memory>
#include <string>
#include <vector>

class HashSet;

// The signer's digest algorithm is not among the deployment's signature
// algorithms: 'Digest Algorithm "sha256" not allowed or invalid'.
class NoAuthorizedDigestAlgorithm : public ExceptionPL {
public:
  explicit NoAuthorizedDigestAlgorithm(UTF8Ref digestName);
};

// No signer was accepted. The text is the class name, then " (" and the
// cause's text and ")" when a cause is held.
class NoAuthorizedSignature : public DebuggableException {
public:
  NoAuthorizedSignature() = default;
  explicit NoAuthorizedSignature(std::shared_ptr<const CaughtException> cause);

  const char* what() const noexcept override;
  UTF8Ref GetMessage() const noexcept override;
  // Null without a cause.
  const CaughtException* Cause() const noexcept { return cause_.get(); }

private:
  const std::string& Text() const noexcept;

  std::shared_ptr<const CaughtException> cause_;
  mutable std::string text_;
};

// No signature verified at all, and nothing failed that could be reported.
class NoVerifiedSignature : public NoAuthorizedSignature {};

class PKCS7Verification {
public:
  PKCS7Verification() = default;
  // Deep copies; the last failure is not copied, and assignment keeps the
  // target's.
  PKCS7Verification(const PKCS7Verification& other);
  PKCS7Verification& operator=(const PKCS7Verification& other);
  ~PKCS7Verification();

  // Keeps detached signed data and frees anything else.
  void AddSignature(AutoPKCS7 signature);
  // Certificates offered for every signature's chains, each with a reference
  // of its own.
  void AddChainCertificates(const X509Stack* certificates);
  // Verifies every signer info of every signature against the content's
  // digests.
  void VerifyDigests(const HashSet& contentDigests);
  // Offers the CRLs the signatures carry to the process's revocation store,
  // which takes those whose signer chains to the policy's trusted store, then
  // runs a PKCS7SignaturePolicy over every verified signer; any other policy
  // changes nothing.
  void ApplyPolicy(SignatureAcceptancePolicy& policy);
  // NoAuthorizedSignature (with the last failure as its cause, when one is
  // held) or NoVerifiedSignature unless a signer was verified and accepted.
  void Check();
  void Clear();

  const std::vector<VerifiedSigner>& VerifiedSigners() const noexcept { return verifiedSigners_; }
  const std::vector<std::unique_ptr<AutoX509Stack>>& AcceptedChains() const noexcept { return acceptedChains_; }
  const std::vector<AutoPKCS7>& Signatures() const noexcept { return signatures_; }

private:
  void VerifySignerInfo(PKCS7* signature, PKCS7_SIGNER_INFO* signerInfo, X509* certificate, X509Stack* certificates,
                        const HashSet& contentDigests);
  void CaptureFailure() noexcept;
  void CopyFrom(const PKCS7Verification& other);

  // Each element's address is borrowed by the verified signers, so every
  // element sits in a block of its own that never moves.
  std::vector<AutoPKCS7> signatures_;
  std::unique_ptr<AutoX509Stack> extraCertificates_;
  std::vector<std::unique_ptr<AutoX509Stack>> mergedStacks_;
  std::vector<VerifiedSigner> verifiedSigners_;
  std::vector<std::unique_ptr<AutoX509Stack>> acceptedChains_;
  std::unique_ptr<CaughtException> lastFailure_;
};
