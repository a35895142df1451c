// Who may sign a site's file list: a publisher of the site's masthead. A
// restricted policy takes only the site key, the permitted operator serial or
// an administrator. Call TrustMastheadSigners before use; the masthead's
// verification must outlive the policy.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Zendrel/OpenSSL/PKCS7SignaturePolicy.h"
#include "Shared/Portable/Zendrel/OpenSSL/PKCS7Verification.h"

#include <cstdint>
#include <string>

// A restricted file list was signed by an operator that is neither the
// permitted serial nor an administrator.
class FileListSignatureAuthorizationDenied : public DebuggableException {};
// The policy judged a signer before a masthead's signers were trusted.
class NoMastheadSignatureAvailable : public DebuggableException {};

class FileListSignaturePolicy : public PKCS7SignaturePolicy {
public:
  // The permitted serial and its flag count only when restrictSigners is set.
  FileListSignaturePolicy(bool restrictSigners, std::int32_t permittedSerial, bool allowPermittedSerial,
                          bool checkActionAuthorization, std::string intendedSite);

  // Trusts the root, registrar and site certificate of each of the masthead's
  // chains (and, for a restricted list under a masthead of the older built-in
  // registrar, the newer registrar and the main root too), and accepts chains
  // outside their validity period.
  void TrustMastheadSigners(const PKCS7Verification& masthead);

protected:
  // The action-authorised attribute must not say no (when checked), and an
  // intended-site attribute must name the intended site (when one is set).
  void CheckSignerInfo(PKCS7_SIGNER_INFO* signerInfo) override;
  void CheckSignature(const SignerChain& signer) override;

private:
  const PKCS7Verification* masthead_ = nullptr;
  bool restrictSigners_;
  bool allowPermittedSerial_;
  std::int32_t permittedSerial_;
  bool checkActionAuthorization_;
  std::string intendedSite_;
};
