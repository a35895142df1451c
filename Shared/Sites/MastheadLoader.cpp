#include "Shared/Sites/MastheadLoader.h"

#include "Shared/Portable/Masthead/Masthead.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateNameAttributes.h"
#include "Shared/Portable/Zendrel/OpenSSL/PrivateKey.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"

MastheadLoader::MastheadLoader(const X509Stack* chain, const X509* certificate, const EVP_PKEY* privateKey,
                               const Masthead& masthead)
    : chain_(chain), certificate_(DuplicateX509(certificate)), privateKey_(DuplicatePrivateKey(privateKey)) {
  CollectMastheadCertificates(masthead);
}

void MastheadLoader::CollectMastheadCertificates(const Masthead& masthead) {
  AutoX509Stack collected;
  for (const auto& chain : masthead.Verification().AcceptedChains()) {
    const int count = chain->Count();
    if (count >= 1) collected.Push(LastStackElement(chain->Get()));
    if (count >= 2) collected.Push(SecondLastStackElement(chain->Get()));
    if (count >= 3) collected.Push(ThirdLastStackElement(chain->Get()));
  }
  mastheadCertificates_ = std::move(collected);
}
