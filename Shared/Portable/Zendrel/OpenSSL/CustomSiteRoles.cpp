#include "Shared/Portable/Zendrel/OpenSSL/CustomSiteRoles.h"

#include "Shared/Portable/Zendrel/OpenSSL/ASN1OctetString.h"
#include "Shared/Portable/Zendrel/OpenSSL/ObjectRegistry.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/RevocationStore.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Store.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

// Types and constants only.
#include <openssl/asn1.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <string>

namespace {

const ASN1_ITEM* OctetStringItem() { return Crypto::ASN1_OCTET_STRING_it(); }

int RegisterOctetStringExtension(X509V3_EXT_METHOD& method, int nid) {
  method.ext_nid = nid;
  method.ext_flags = 0;
  method.it = &OctetStringItem;
  return RegisterExtensionType(&method);
}

int ChainCount(const X509Stack* stack) noexcept {
  return stack != nullptr ? Crypto::OPENSSL_sk_num(reinterpret_cast<const stack_st*>(stack)) : 0;
}

X509* ChainAt(const X509Stack* stack, int index) noexcept {
  return static_cast<X509*>(Crypto::OPENSSL_sk_value(reinterpret_cast<const stack_st*>(stack), index));
}

struct OctetStringFree {
  void operator()(ASN1_OCTET_STRING* value) const noexcept { Crypto::ASN1_OCTET_STRING_free(value); }
};

}  // namespace

int CustomSiteOwnerExtensionNID() {
  static X509V3_EXT_METHOD method{};
  static const int nid = RegisterOctetStringExtension(method, CustomSiteOwnerNID());
  return nid;
}

int CustomSiteUserExtensionNID() {
  static X509V3_EXT_METHOD method{};
  static const int nid = RegisterOctetStringExtension(method, CustomSiteUserNID());
  return nid;
}

CustomSiteRole CustomSiteOwnerRole(ConstData siteName) {
  return CustomSiteRole{CustomSiteOwnerExtensionNID(), std::string(siteName.View())};
}

CustomSiteRole CustomSiteUserRole(ConstData siteName) {
  return CustomSiteRole{CustomSiteUserExtensionNID(), std::string(siteName.View())};
}

bool HasRoleExtension(X509* certificate, const CustomSiteRole& role) {
  if (certificate == nullptr) return false;
  int position = -1;
  for (;;) {
    void* decoded = Crypto::X509_get_ext_d2i(certificate, role.roleNID, nullptr, &position);
    if (decoded == nullptr) {
      if (position < 0) return false;  // no further extension of the type
      continue;                        // one that did not decode
    }
    const std::unique_ptr<ASN1_OCTET_STRING, OctetStringFree> value(static_cast<ASN1_OCTET_STRING*>(decoded));
    if (Crypto::ASN1_STRING_type(value.get()) != V_ASN1_OCTET_STRING) continue;
    const int length = Crypto::ASN1_STRING_length(value.get());
    const unsigned char* bytes = Crypto::ASN1_STRING_get0_data(value.get());
    if (static_cast<std::size_t>(length) == role.siteName.size() &&
        (length == 0 || std::string_view(reinterpret_cast<const char*>(bytes), role.siteName.size()) == role.siteName))
      return true;
  }
}

AutoX509Extension MakeRoleExtension(const CustomSiteRole& role) {
  const std::unique_ptr<ASN1_OCTET_STRING, OctetStringFree> value(Crypto::ASN1_OCTET_STRING_new());
  if (!value) throw MakeX509Extension_Failed();
  if (Crypto::ASN1_OCTET_STRING_set(value.get(), reinterpret_cast<const unsigned char*>(role.siteName.data()),
                                    static_cast<int>(role.siteName.size())) != 1)
    throw MakeX509Extension_Failed();
  return MakeX509Extension(role.roleNID, false, value.get());
}

X509* FindIssuer(X509* certificate, const X509Stack* stack) {
  const int count = ChainCount(stack);
  for (int i = 0; i < count; ++i) {
    X509* candidate = ChainAt(stack, i);
    try {
      const int issued = Crypto::X509_check_issued(candidate, certificate);
      if (issued != X509_V_OK && issued != X509_V_ERR_KEYUSAGE_NO_CERTSIGN) continue;
      const AutoEVPKey key = CertificatePublicKey(candidate);
      if (key && VerifiedByKey(certificate, key.get())) return candidate;
    } catch (...) {
      // A candidate that cannot be checked is no issuer.
    }
  }
  return nullptr;
}

AutoX509Stack VerifiedIssuerChain(X509* certificate, const X509Stack* stack, X509_STORE* trusted) {
  X509* issuer = FindIssuer(certificate, stack);
  if (issuer == nullptr) return AutoX509Stack::Adopt(nullptr);
  if (RevocationStore::Instance().IsRevokedBy(certificate, issuer)) return AutoX509Stack::Adopt(nullptr);
  AutoX509Stack untrusted(stack);
  AutoX509Stack chain = VerifyCertificateChain(trusted, issuer, untrusted.Get(), X509_PURPOSE_ANY);
  RevocationStore::Instance().ThrowIfChainRevoked(chain.Get());
  return chain;
}

bool IsSignerAuthorizedByRole(const RoleContext& context, RoleAuthorizationPolicy& rolePolicy,
                              const X509Stack* signerChain, const X509Stack* candidates) {
  if (!rolePolicy.AcceptsChain(signerChain)) return false;
  try {
    if (rolePolicy.AuthorizesSigner(context, signerChain)) return true;
  } catch (...) {
    // A failed decision is no authorisation; the candidates may still hold it.
  }
  if (ChainCount(signerChain) == 0) return false;
  X509* leaf = ChainAt(signerChain, 0);
  const int count = ChainCount(candidates);
  for (int i = 0; i < count; ++i) {
    X509* candidate = ChainAt(candidates, i);
    try {
      if (Crypto::X509_NAME_cmp(Crypto::X509_get_subject_name(candidate), Crypto::X509_get_subject_name(leaf)) != 0)
        continue;
      if (!HasRoleExtension(candidate, context)) continue;
      Crypto::X509_check_purpose(candidate, -1, 0);
      if ((Crypto::X509_get_extension_flags(candidate) & EXFLAG_CRITICAL) != 0) continue;
      const AutoX509Stack candidateChain = VerifiedIssuerChain(candidate, candidates, rolePolicy.TrustedStore());
      if (candidateChain.Get() == nullptr || !rolePolicy.AcceptsChain(candidateChain.Get())) continue;
      if (IsIndirectlyRevokedUnderRole(context, rolePolicy, signerChain, candidate, candidates)) continue;
      if (rolePolicy.AuthorizesThroughCertificate(
              RoleCertificateRequest{context, signerChain, candidate, candidateChain.Get(), candidates}))
        return true;
    } catch (...) {
      // A candidate that fails a check is skipped.
    }
  }
  return false;
}
