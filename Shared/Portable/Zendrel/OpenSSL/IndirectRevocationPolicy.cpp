#include "Shared/Portable/Zendrel/OpenSSL/IndirectRevocationPolicy.h"

#include "Shared/Portable/Zendrel/OpenSSL/RevocationStore.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509CRL.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509NameComparison.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Store.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

// Constants only.
#include <openssl/x509v3.h>

AutoX509Stack VerifiedCRLSignerChain(X509_CRL* crl, X509_STORE* trusted, AutoX509Stack& supporting) {
  supporting = GetSupportingCertificates(crl);
  if (supporting.Get() == nullptr) return AutoX509Stack::Adopt(nullptr);
  X509* signer = FindCRLIssuer(crl, supporting.Get());
  if (signer == nullptr) return AutoX509Stack::Adopt(nullptr);
  AutoX509Stack chain = VerifyCertificateChain(trusted, signer, supporting.Get(), X509_PURPOSE_ANY);
  RevocationStore::Instance().ThrowIfChainRevoked(chain.Get());
  return chain;
}

bool ComputersRevokedPolicy::AuthorizesRevocation(X509* /*certificate*/, X509_CRL* crl) {
  AutoX509Stack supporting = AutoX509Stack::Adopt(nullptr);
  return VerifiedCRLSignerChain(crl, trusted_, supporting).Get() != nullptr;
}

bool RolePolicyForwarder::AuthorizesRevocation(X509* certificate, X509_CRL* crl) {
  AutoX509Stack supporting = AutoX509Stack::Adopt(nullptr);
  const AutoX509Stack chain = VerifiedCRLSignerChain(crl, policy_.TrustedStore(), supporting);
  if (chain.Get() == nullptr || !policy_.AcceptsChain(chain.Get())) return false;
  return policy_.AuthorizesRevocation(
      RoleRevocationRequest{context_, signerChain_, candidates_, certificate, crl, chain.Get(), supporting.Get()});
}

bool EncryptionCertificateRevocationPolicy::AuthorizesRevocation(X509* /*certificate*/, X509_CRL* crl) {
  AutoX509Stack supporting = AutoX509Stack::Adopt(nullptr);
  const AutoX509Stack chain = VerifiedCRLSignerChain(crl, trusted_, supporting);
  if (chain.Count() != 3) return false;
  const X509_NAME* signerSubject = Crypto::X509_get_subject_name(chain.At(0).get());
  const auto* listed = reinterpret_cast<const stack_st*>(certificates_);
  const int count = listed == nullptr ? 0 : Crypto::OPENSSL_sk_num(listed);
  for (int i = 0; i < count; ++i) {
    const auto* certificate = static_cast<const X509*>(Crypto::OPENSSL_sk_value(listed, i));
    if (certificate != nullptr && CompareX509Names(Crypto::X509_get_subject_name(certificate), signerSubject) == 0)
      return true;
  }
  return false;
}

bool IsComputerCertificateIndirectlyRevoked(X509* certificate, X509_STORE* trusted) {
  ComputersRevokedPolicy policy(trusted);
  return RevocationStore::Instance().IsIndirectlyRevoked(certificate, policy);
}

bool IsIndirectlyRevokedUnderRole(const RoleContext& context, RoleAuthorizationPolicy& policy,
                                  const X509Stack* signerChain, X509* certificate, const X509Stack* candidates) {
  RolePolicyForwarder forwarder(policy, context, signerChain, candidates);
  return RevocationStore::Instance().IsIndirectlyRevoked(certificate, forwarder);
}
