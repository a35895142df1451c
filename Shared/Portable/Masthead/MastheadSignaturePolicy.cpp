#include "Shared/Portable/Masthead/MastheadSignaturePolicy.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Exceptions/CaughtException.h"
#include "Shared/Portable/Masthead/MastheadHeaderFields.h"
#include "Shared/Portable/Masthead/MastheadTrustAnchors.h"
#include "Shared/Portable/Net/URLInfo.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Stack.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateNameAttributes.h"
#include "Shared/Portable/Zendrel/OpenSSL/HashAlgorithmSettings.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <string>
#include <string_view>

namespace {

// A verification keeps the refusal and raises it again as its cause.
const ExceptionCopierRegistration<UnacceptableMastheadType> unacceptableMastheadTypeCopier;

bool Same(ConstData a, ConstData b) noexcept { return a.View() == b.View(); }

bool StartsWith(ConstData text, const std::string& prefix) noexcept { return text.View().starts_with(prefix); }

X509* Registrar(const X509Stack* chain) { return SecondLastStackElement(chain); }
X509* Site(const X509Stack* chain) { return ThirdLastStackElement(chain); }

}  // namespace

int ChainLength(const X509Stack* chain) noexcept {
  return chain != nullptr ? Crypto::OPENSSL_sk_num(reinterpret_cast<const stack_st*>(chain)) : 0;
}

X509* ChainCertificate(const X509Stack* chain, int index) noexcept {
  if (index < 0 || index >= ChainLength(chain)) return nullptr;
  return static_cast<X509*>(Crypto::OPENSSL_sk_value(reinterpret_cast<const stack_st*>(chain), index));
}

bool ConsumerMastheadSignaturePolicy::AuthorizesChain(const X509Stack* chain) const {
  const int length = ChainLength(chain);
  if (length != 3 && length != 4) return false;
  if (CertificateCommonName(Registrar(chain)).View() != ConsumerRegistrarName()) return false;
  X509* site = Site(chain);
  return Same(GatherURLAttribute(site), headers_.gatherURL.Data()) &&
         Same(SitenameAttribute(site), headers_.siteName.Data()) &&
         Same(SubjectOrganization(site), headers_.organization.Data());
}

bool EnterpriseMastheadSignaturePolicy::AuthorizesChain(const X509Stack* chain) const {
  if (ChainLength(chain) != 3) return false;
  if (!StartsWith(CertificateCommonName(Registrar(chain)), EnterpriseRegistrarPrefix())) return false;
  if (headers_.siteName.Empty() || headers_.gatherURL.Empty() || headers_.organization.Empty()) return false;
  X509* site = Site(chain);
  return Same(SitenameAttribute(site), headers_.siteName.Data()) &&
         Same(GatherURLAttribute(site), headers_.gatherURL.Data()) &&
         Same(SubjectOrganization(site), headers_.organization.Data()) && CertificateSerialNumber(site) != 0;
}

bool ActionMastheadSignaturePolicy::AuthorizesChain(const X509Stack* chain) const {
  if (ChainLength(chain) != 3) return false;
  if (!StartsWith(CertificateCommonName(Registrar(chain)), ActionRegistrarPrefix())) return false;
  X509* site = Site(chain);
  const ConstData server = ServerAttribute(site);
  if (server.Length() == 0) return false;
  const URLInfo url(headers_.gatherURL.Text());
  if (!url.HasAuthority()) return false;
  const UTF8Ref host = url.GetHost();
  if (host.Empty() || !EqualsIgnoringCase(UTF8Ref::FromData(server), host)) return false;
  return SubjectOrganization(site).Length() != 0 && CertificateSerialNumber(site) != 0;
}

SignatureAcceptancePolicy& MastheadSignaturePolicy::Configure(const MastheadHeaderFields& headers,
                                                              MastheadSignerKinds signerKinds) {
  if (HashAlgorithmSettings::Instance().IsSignatureAlgorithm(UTF8Ref("sha1"))) {
    if (const AutoX509 root = MastheadRootCertificate(MastheadRoot::SHA1)) AddTrustedCertificate(root.get());
  }
  if (const AutoX509 root = MastheadRootCertificate(MastheadRoot::Main)) AddTrustedCertificate(root.get());
  IgnoreValidityPeriod();
  headers_ = &headers;
  signerKinds_ = signerKinds;
  return *this;
}

void MastheadSignaturePolicy::CheckSignature(const SignerChain& signer) {
  if (headers_ != nullptr) {
    if ((signerKinds_ & 8) != 0 && ConsumerMastheadSignaturePolicy(*headers_).AuthorizesChain(signer.chain)) return;
    if ((signerKinds_ & 1) != 0 && EnterpriseMastheadSignaturePolicy(*headers_).AuthorizesChain(signer.chain)) return;
    if ((signerKinds_ & 6) != 0 && ActionMastheadSignaturePolicy(*headers_).AuthorizesChain(signer.chain)) return;
  }
  throw UnacceptableMastheadType();
}

int SignerRegistrarKind(const PKCS7Verification& verification) {
  const std::string enterprise = EnterpriseRegistrarPrefix();
  const std::string action = ActionRegistrarPrefix();
  const std::string test = TestRegistrarName();
  for (const auto& chain : verification.AcceptedChains()) {
    if (!chain || chain->Count() < 2) continue;
    const ConstData name = CertificateCommonName(Registrar(chain->Get()));
    if (StartsWith(name, enterprise)) return 1;
    if (StartsWith(name, action) || StartsWith(name, test)) return 2;
  }
  return 0;
}
