// Policies that decide whether a CRL may revoke a certificate indirectly, that
// is through a list of another issuer's serials carried in its extensions.
// Each accepts only a CRL whose signer, found among the CRL's supporting
// certificates, chains to a trusted store and is not itself revoked. Policies
// are short-lived: build one on the stack for one question.
#pragma once

#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Stack.h"

#include <string>
#include <vector>

using X509_CRL = struct X509_crl_st;
using X509_STORE = struct x509_store_st;

class IndirectRevocationPolicy {
public:
  virtual ~IndirectRevocationPolicy() = default;
  virtual bool AuthorizesRevocation(X509* certificate, X509_CRL* crl) = 0;
};

// The verified chain of the CRL's signer, found among its supporting
// certificates, against the trusted store (any purpose), checked against the
// process-wide revocation store. A null stack when the CRL has no supporting
// certificates or none of them signed it; the failure classes of chain
// verification and CertificateRevoked otherwise.
AutoX509Stack VerifiedCRLSignerChain(X509_CRL* crl, X509_STORE* trusted, AutoX509Stack& supporting);

// Any signer that chains to the trusted store may revoke any certificate.
class ComputersRevokedPolicy : public IndirectRevocationPolicy {
public:
  explicit ComputersRevokedPolicy(X509_STORE* trusted) : trusted_(trusted) {}
  bool AuthorizesRevocation(X509* certificate, X509_CRL* crl) override;

private:
  X509_STORE* trusted_;
};

// Which custom-site role is in question: the role's NID and the site's name.
struct RoleContext {
  int roleNID = 0;
  std::string siteName;
};

// What a role policy is asked about a revocation.
struct RoleRevocationRequest {
  const RoleContext& context;
  const X509Stack* signerChain;       // the chain under evaluation
  const X509Stack* candidates;        // its candidate certificates
  X509* certificate;                  // the certificate to revoke
  X509_CRL* crl;
  const X509Stack* crlSignerChain;    // verified
  const X509Stack* supporting;        // the CRL's supporting certificates
};

// What a role policy is asked about a candidate that may stand in for the
// leaf of a signer chain.
struct RoleCertificateRequest {
  const RoleContext& context;
  const X509Stack* signerChain;
  X509* candidate;
  const X509Stack* candidateChain;  // verified
  const X509Stack* candidates;
};

// The decision whether a signer holds a role; the operations that revocation
// checks ask of it.
class RoleAuthorizationPolicy {
public:
  virtual ~RoleAuthorizationPolicy() = default;
  // The store to which chains of this role must lead.
  virtual X509_STORE* TrustedStore() = 0;
  // Whether the chain may sign at all.
  virtual bool AcceptsChain(const X509Stack* chain) = 0;
  // Whether the CRL's signer may revoke in this role.
  virtual bool AuthorizesRevocation(const RoleRevocationRequest& request) = 0;
  // Whether the chain holds the role itself. By default nobody does.
  virtual bool AuthorizesSigner(const RoleContext& /*context*/, const X509Stack* /*signerChain*/) { return false; }
  // Whether the signer holds the role through a candidate certificate of its
  // subject that carries the role, given the candidate's verified chain. By
  // default nobody does.
  virtual bool AuthorizesThroughCertificate(const RoleCertificateRequest& /*request*/) { return false; }
};

// The CRL's signer must chain to the role policy's store and be accepted by
// it, and the role policy decides.
class RolePolicyForwarder : public IndirectRevocationPolicy {
public:
  RolePolicyForwarder(RoleAuthorizationPolicy& policy, const RoleContext& context, const X509Stack* signerChain,
                      const X509Stack* candidates)
      : policy_(policy), context_(context), signerChain_(signerChain), candidates_(candidates) {}
  bool AuthorizesRevocation(X509* certificate, X509_CRL* crl) override;

private:
  RoleAuthorizationPolicy& policy_;
  const RoleContext& context_;
  const X509Stack* signerChain_;
  const X509Stack* candidates_;
};

// For encryption certificates: the signer's chain must hold exactly three
// certificates and the signer's subject be that of a listed certificate.
class EncryptionCertificateRevocationPolicy : public IndirectRevocationPolicy {
public:
  EncryptionCertificateRevocationPolicy(X509_STORE* trusted, const X509Stack* certificates)
      : trusted_(trusted), certificates_(certificates) {}
  bool AuthorizesRevocation(X509* certificate, X509_CRL* crl) override;

private:
  X509_STORE* trusted_;
  const X509Stack* certificates_;
};

// The process-wide store asked under a ComputersRevokedPolicy.
bool IsComputerCertificateIndirectlyRevoked(X509* certificate, X509_STORE* trusted);
// The process-wide store asked under a RolePolicyForwarder.
bool IsIndirectlyRevokedUnderRole(const RoleContext& context, RoleAuthorizationPolicy& policy,
                                  const X509Stack* signerChain, X509* certificate, const X509Stack* candidates);
