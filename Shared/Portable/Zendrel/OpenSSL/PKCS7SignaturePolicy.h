// The policies that decide whether a verified signer of a PKCS#7 signature is
// accepted. Callers hold every policy as a SignatureAcceptancePolicy; the
// PKCS#7 policies own a store of trusted certificates and judge a signer in
// the order CheckSignerInfo, BuildTrustedChain, CheckSignature. A refusal is
// an exception, never a return value.
#pragma once

#include "Shared/Portable/Zendrel/OpenSSL/AutoPKCS7.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Store.h"

// A signer info whose signature verified: the certificate it was verified
// with and the certificates offered for its chain. Borrowed from the
// PKCS7Verification that made it.
struct VerifiedSigner {
  X509* certificate = nullptr;
  X509Stack* certificates = nullptr;
  PKCS7_SIGNER_INFO* signerInfo = nullptr;
};

// What a policy decides on: the verified signer and its trusted chain, leaf
// first.
struct SignerChain {
  X509* certificate = nullptr;
  X509Stack* certificates = nullptr;
  PKCS7_SIGNER_INFO* signerInfo = nullptr;
  X509Stack* chain = nullptr;
};

class SignatureAcceptancePolicy {
public:
  virtual ~SignatureAcceptancePolicy() = default;
};

class PKCS7SignaturePolicy : public virtual SignatureAcceptancePolicy {
public:
  // An empty trusted store. NewX509_STORE_Failed.
  PKCS7SignaturePolicy();
  PKCS7SignaturePolicy(const PKCS7SignaturePolicy&) = delete;
  PKCS7SignaturePolicy& operator=(const PKCS7SignaturePolicy&) = delete;

  // Unless an identical certificate is there already. AddToX509_STORE_Failed.
  void AddTrustedCertificate(X509* certificate);
  // A new empty store that keeps the old store's verification callback.
  void ResetStore();
  // Certificates that are not yet valid or have expired no longer fail chain
  // building; each one so accepted is logged.
  void IgnoreValidityPeriod();

  X509_STORE* TrustedStore() const noexcept { return store_.get(); }

  // CheckSignerInfo, BuildTrustedChain with the trusted store, the process's
  // revocation store's check of the chain (CertificateRevoked), then
  // CheckSignature; returns the chain.
  AutoX509Stack Evaluate(const VerifiedSigner& signer);

protected:
  // Builds and verifies the signer's chain for S/MIME signing, leaf first.
  // NoTrustedCertificates without a store; the verification error class of
  // the library's code when the chain does not verify.
  virtual AutoX509Stack BuildTrustedChain(X509_STORE* store, const VerifiedSigner& signer);
  // Checks of the signer info itself; by default none.
  virtual void CheckSignerInfo(PKCS7_SIGNER_INFO* signerInfo);
  // The policy's own decision; raises the policy's own exception to refuse.
  virtual void CheckSignature(const SignerChain& signer) = 0;

private:
  AutoX509Store store_;
};
