#include "Shared/Server/SignedData/SecureDataAuthorizationPolicy.h"

#include "Shared/Portable/Exceptions/CaughtException.h"
#include "Shared/Portable/Masthead/MastheadSignaturePolicy.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateNameAttributes.h"
#include "Shared/Portable/Zendrel/OpenSSL/PKCS7Verification.h"
#include "Shared/Sites/MastheadLoader.h"

namespace {

const ExceptionCopierRegistration<SecurityDataSignatureHasUnexpectedChainDepth> depthCopier;
const ExceptionCopierRegistration<SecurityDataSignatureHasUnexpectedSigner> signerCopier;

}  // namespace

void SecureDataAuthorizationPolicy::CheckSignature(const SignerChain& signer) {
  switch (ChainLength(signer.chain)) {
    case 3:
      return;
    case 4:
      if (IsServerSigningCertificate(ChainCertificate(signer.chain, 0))) return;
      throw SecurityDataSignatureHasUnexpectedSigner();
    default:
      throw SecurityDataSignatureHasUnexpectedChainDepth();
  }
}

void AddLoaderCertificates(PKCS7Verification& verification, const MastheadLoader& loader) {
  AutoX509Stack certificates;
  if (loader.Certificate() != nullptr) certificates.Push(loader.Certificate());
  certificates.PushAll(loader.Chain().Get());
  verification.AddChainCertificates(certificates.Get());
}

void ApplySecureDataPolicy(PKCS7Verification& verification, const MastheadLoader& loader) {
  SecureDataAuthorizationPolicy policy;
  const X509Stack* trusted = loader.MastheadCertificates().Get();
  for (int i = 0; i < ChainLength(trusted); ++i) policy.AddTrustedCertificate(ChainCertificate(trusted, i));
  verification.ApplyPolicy(policy);
}
