// Who may sign a masthead: a site certificate from the registrar of one of
// the kinds the reader accepts, whose name entries match the masthead's own
// headers. Configure before use; the header fields must outlive the policy
// and are read only when a signer is judged, after the headers were read.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Masthead/Masthead.h"
#include "Shared/Portable/Zendrel/OpenSSL/PKCS7SignaturePolicy.h"

#include <cstdint>

struct MastheadHeaderFields;

// No registrar check of the accepted kinds authorises the masthead's signer.
class UnacceptableMastheadType : public DebuggableException {};

// One registrar check, made for one decision. A chain is leaf first: its last
// certificate is the root, the one before it the registrar, the one before
// that the site certificate.
class CertificateChainAuthorizationPolicy {
public:
  explicit CertificateChainAuthorizationPolicy(const MastheadHeaderFields& headers) noexcept : headers_(headers) {}
  virtual ~CertificateChainAuthorizationPolicy() = default;
  virtual bool AuthorizesChain(const X509Stack* chain) const = 0;

protected:
  const MastheadHeaderFields& headers_;
};

// 3 or 4 certificates, the registrar named ConsumerRegistrarName, and the
// site's GatherURL, Sitename and organisation equal to the masthead's.
class ConsumerMastheadSignaturePolicy : public CertificateChainAuthorizationPolicy {
public:
  using CertificateChainAuthorizationPolicy::CertificateChainAuthorizationPolicy;
  bool AuthorizesChain(const X509Stack* chain) const override;
};

// Exactly 3 certificates, the registrar's name beginning with
// EnterpriseRegistrarPrefix, the site's Sitename, GatherURL and organisation
// equal to the masthead's non-empty values, and a site serial number not 0.
class EnterpriseMastheadSignaturePolicy : public CertificateChainAuthorizationPolicy {
public:
  using CertificateChainAuthorizationPolicy::CertificateChainAuthorizationPolicy;
  bool AuthorizesChain(const X509Stack* chain) const override;
};

// Exactly 3 certificates, the registrar's name beginning with
// ActionRegistrarPrefix, the site's Server equal (without ASCII case) to the
// host of the masthead's gather URL, a site organisation, and a site serial
// number not 0.
class ActionMastheadSignaturePolicy : public CertificateChainAuthorizationPolicy {
public:
  using CertificateChainAuthorizationPolicy::CertificateChainAuthorizationPolicy;
  bool AuthorizesChain(const X509Stack* chain) const override;
};

class MastheadSignaturePolicy : public PKCS7SignaturePolicy {
public:
  MastheadSignaturePolicy() = default;

  // Trusts the main root (and the SHA-1 root while "sha1" is an allowed
  // signature digest), accepts chains outside their validity period, and
  // records the headers and kinds.
  SignatureAcceptancePolicy& Configure(const MastheadHeaderFields& headers, MastheadSignerKinds signerKinds);

protected:
  void CheckSignature(const SignerChain& signer) override;

private:
  const MastheadHeaderFields* headers_ = nullptr;
  MastheadSignerKinds signerKinds_ = 0;
};

// The kind of registrar behind the accepted chains, the first chain that
// matches deciding: 1 enterprise, 2 action site (the test registrar
// included), 0 none.
int SignerRegistrarKind(const PKCS7Verification& verification);

// The number of certificates of a chain, and the one at an index (leaf 0).
int ChainLength(const X509Stack* chain) noexcept;
X509* ChainCertificate(const X509Stack* chain, int index) noexcept;
