#include "Shared/Portable/Masthead/FileListSignaturePolicy.h"

#include "Shared/Portable/Exceptions/CaughtException.h"
#include "Shared/Portable/Masthead/MastheadPublishers.h"
#include "Shared/Portable/Masthead/MastheadSignaturePolicy.h"
#include "Shared/Portable/Masthead/MastheadTrustAnchors.h"
#include "Shared/Portable/Zendrel/OpenSSL/BuiltInRegistrarCertificates.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateNameAttributes.h"
#include "Shared/Portable/Zendrel/OpenSSL/SignedMessageMaker.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Attributes.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <string_view>
#include <utility>

namespace {

const ExceptionCopierRegistration<FileListSignatureAuthorizationDenied> deniedCopier;
const ExceptionCopierRegistration<NoMastheadSignatureAvailable> noMastheadCopier;

// The built-in registrar's certificate, or null when the deployment has none.
AutoX509 InstalledRegistrar(BuiltInRegistrar which) {
  const FileLocation file = BuiltInRegistrarCertificateFile(which);
  if (TrustAnchorFileMissing(file)) return nullptr;
  return BuiltInRegistrarCertificate(which);
}

}  // namespace

FileListSignaturePolicy::FileListSignaturePolicy(bool restrictSigners, std::int32_t permittedSerial,
                                                 bool allowPermittedSerial, bool checkActionAuthorization,
                                                 std::string intendedSite)
    : restrictSigners_(restrictSigners),
      allowPermittedSerial_(restrictSigners && allowPermittedSerial),
      permittedSerial_(restrictSigners ? permittedSerial : 0),
      checkActionAuthorization_(checkActionAuthorization),
      intendedSite_(std::move(intendedSite)) {}

void FileListSignaturePolicy::TrustMastheadSigners(const PKCS7Verification& masthead) {
  ResetStore();
  masthead_ = &masthead;
  for (const auto& chain : masthead.AcceptedChains()) {
    if (!chain || chain->Count() < 3) continue;
    AddTrustedCertificate(LastStackElement(chain->Get()));
    AddTrustedCertificate(SecondLastStackElement(chain->Get()));
    AddTrustedCertificate(ThirdLastStackElement(chain->Get()));
  }
  IgnoreValidityPeriod();

  const auto& chains = masthead.AcceptedChains();
  if (!restrictSigners_ || chains.size() != 1 || !chains.front() || chains.front()->Count() < 2) return;
  const AutoX509 older = InstalledRegistrar(BuiltInRegistrar::OlderOne);
  if (!older || Crypto::X509_cmp(SecondLastStackElement(chains.front()->Get()), older.get()) != 0) return;
  // File lists signed under the newer registrar stand for a masthead the
  // older one issued.
  if (const AutoX509 newer = InstalledRegistrar(BuiltInRegistrar::Newer)) AddTrustedCertificate(newer.get());
  if (const AutoX509 root = MastheadRootCertificate(MastheadRoot::Main)) AddTrustedCertificate(root.get());
}

void FileListSignaturePolicy::CheckSignerInfo(PKCS7_SIGNER_INFO* signerInfo) {
  if (checkActionAuthorization_) CheckActionAuthorized(signerInfo, false);
  if (!intendedSite_.empty()) CheckIntendedSite(signerInfo, ConstData(std::string_view(intendedSite_)), false);
}

void FileListSignaturePolicy::CheckSignature(const SignerChain& signer) {
  if (masthead_ == nullptr) throw NoMastheadSignatureAvailable();
  RequireAuthorizedPublisher(*masthead_, signer.chain);
  if (!restrictSigners_ || ChainLength(signer.chain) == 3) return;
  X509* leaf = ChainCertificate(signer.chain, 0);
  const std::int32_t serial = CertificateSerialNumber(leaf);
  if (allowPermittedSerial_ && serial > 0 && serial == permittedSerial_) return;
  if (IsAdministratorCertificate(leaf)) return;
  throw FileListSignatureAuthorizationDenied();
}
