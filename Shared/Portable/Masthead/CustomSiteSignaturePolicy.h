// Who may sign a custom site's content: a publisher of the deployment's
// masthead that holds the site's owner role (or, in role mode 1, its user
// role), directly or through a role certificate of its own subject. The
// masthead's verification is borrowed and must outlive the policy.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Zendrel/OpenSSL/IndirectRevocationPolicy.h"
#include "Shared/Portable/Zendrel/OpenSSL/PKCS7SignaturePolicy.h"
#include "Shared/Portable/Zendrel/OpenSSL/PKCS7Verification.h"

#include <string>

// The signer holds neither required role, or the role mode is unknown.
class CustomSiteCertificateChainIsUnauthorized : public DebuggableException {};

// The role decisions for custom sites over one masthead and trusted store.
// Owner or user role: a chain of 3 certificates, or of 4 whose leaf is an
// administrator certificate; the user role also through a chain whose signer
// holds the owner role of the same site.
class CustomSiteRoleAuthorizationPolicy : public RoleAuthorizationPolicy {
public:
  CustomSiteRoleAuthorizationPolicy(const PKCS7Verification& masthead, X509_STORE* trusted) noexcept
      : masthead_(masthead), trusted_(trusted) {}

  X509_STORE* TrustedStore() override { return trusted_; }
  // A publisher of the masthead.
  bool AcceptsChain(const X509Stack* chain) override;
  bool AuthorizesSigner(const RoleContext& context, const X509Stack* signerChain) override;
  bool AuthorizesThroughCertificate(const RoleCertificateRequest& request) override;
  bool AuthorizesRevocation(const RoleRevocationRequest& request) override;

private:
  // The rule for a chain that stands for the signer, with its candidates.
  bool AuthorizesChainInRole(const RoleContext& context, const X509Stack* chain, const X509Stack* candidates);

  const PKCS7Verification& masthead_;
  X509_STORE* trusted_;
};

class CustomSiteSignaturePolicy : public PKCS7SignaturePolicy {
public:
  // Trusts the root, registrar and site certificate of every accepted chain
  // of the masthead, and accepts chains outside their validity period.
  // roleMode: 0 owner only, 1 owner or user.
  CustomSiteSignaturePolicy(const PKCS7Verification& masthead, std::string customSiteName, std::int32_t roleMode);

protected:
  AutoX509Stack BuildTrustedChain(X509_STORE* store, const VerifiedSigner& signer) override;
  // An intended-site attribute, when present, must name the site.
  void CheckSignerInfo(PKCS7_SIGNER_INFO* signerInfo) override;
  void CheckSignature(const SignerChain& signer) override;

private:
  const PKCS7Verification& masthead_;
  std::string customSiteName_;
  std::int32_t roleMode_;
  const X509Stack* signerCertificates_ = nullptr;
};
