#include "Shared/Portable/Masthead/MastheadPublishers.h"

#include "Shared/Portable/Exceptions/CaughtException.h"
#include "Shared/Portable/Masthead/MastheadSignaturePolicy.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateNameAttributes.h"

namespace {

const ExceptionCopierRegistration<CertificateNotAuthorizedToPublish> notAuthorizedToPublishCopier;

}  // namespace

bool IsAuthorizedPublisher(const PKCS7Verification& masthead, const X509Stack* chain) {
  const int length = ChainLength(chain);
  if (length != 3 && length != 4) return false;
  X509* site = ThirdLastStackElement(chain);
  for (const auto& accepted : masthead.AcceptedChains()) {
    if (!accepted || accepted->Count() <= 2) continue;
    if (IsSameCertificateOrReissue(ThirdLastStackElement(accepted->Get()), site)) return true;
  }
  return false;
}

void RequireAuthorizedPublisher(const PKCS7Verification& masthead, const X509Stack* chain) {
  if (!IsAuthorizedPublisher(masthead, chain)) throw CertificateNotAuthorizedToPublish();
}
