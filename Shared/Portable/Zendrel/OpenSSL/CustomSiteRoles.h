// The custom-site roles, owner and user: extensions of the system's own whose
// value is an OCTET STRING of the site's name; and whether a signer holds a
// role, directly by the role policy or through a certificate of its subject
// that carries the role and chains to the policy's store.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Stack.h"
#include "Shared/Portable/Zendrel/OpenSSL/IndirectRevocationPolicy.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Extensions.h"

using X509_STORE = struct x509_store_st;

// A custom-site role: the extension's NID and the site name's bytes.
using CustomSiteRole = RoleContext;

// The NIDs of the two extension types, registered with the library on first
// use (once per process). RegisterX509ExtensionType_Failed.
int CustomSiteOwnerExtensionNID();
int CustomSiteUserExtensionNID();

CustomSiteRole CustomSiteOwnerRole(ConstData siteName);
CustomSiteRole CustomSiteUserRole(ConstData siteName);

// Whether any extension of the role's type in the certificate names exactly
// the role's site. False for a null certificate.
bool HasRoleExtension(X509* certificate, const CustomSiteRole& role);
// Not critical. MakeX509Extension_Failed.
AutoX509Extension MakeRoleExtension(const CustomSiteRole& role);

// The first certificate of the stack that issued the certificate and whose
// key verifies its signature (a missing certificate-signing key usage does not
// matter); null when none did. A candidate that cannot be checked is skipped.
X509* FindIssuer(X509* certificate, const X509Stack* stack);
// The verified chain of the certificate's issuer (found by FindIssuer) against
// the trusted store, with the stack as untrusted certificates, for any
// purpose; null when no issuer is found or the issuer revoked the
// certificate. CertificateRevoked when the issuer's chain is revoked; the
// verification errors when it does not verify.
AutoX509Stack VerifiedIssuerChain(X509* certificate, const X509Stack* stack, X509_STORE* trusted);

// Whether the signer chain holds the role of the context: the policy must
// accept the chain, and then either hold it authorised itself or accept a
// candidate of the leaf's subject that carries the role, has no unhandled
// critical extension, chains to the policy's store unrevoked and is not
// indirectly revoked. A candidate that fails a check is skipped.
bool IsSignerAuthorizedByRole(const RoleContext& context, RoleAuthorizationPolicy& rolePolicy,
                              const X509Stack* signerChain, const X509Stack* candidates);
