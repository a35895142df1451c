#include "Shared/Sites/MastheadLoader.h"

#include "Shared/Database/Certificates/CertificateChain.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateNameAttributes.h"
#include "Shared/Portable/Zendrel/OpenSSL/PrivateKey.h"
#include "Shared/Portable/Zendrel/OpenSSL/PrivateKeyFile.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"
#include "Shared/Sites/ServerSigningCertificates.h"

AutoX509Stack MastheadChainTops(const Masthead& masthead) {
  AutoX509Stack tops;
  for (const auto& chain : masthead.Verification().AcceptedChains()) {
    const int count = chain->Count();
    if (count >= 1) tops.Push(LastStackElement(chain->Get()));
    if (count >= 2) tops.Push(SecondLastStackElement(chain->Get()));
    if (count >= 3) tops.Push(ThirdLastStackElement(chain->Get()));
  }
  return tops;
}

MastheadLoader::MastheadLoader(DatabaseConnection& connection, const FileLocation& keyFile,
                               const FileLocation& mastheadFile) {
  Load(connection, keyFile, mastheadFile);
}

MastheadLoader::MastheadLoader(const X509Stack* chain, const X509* certificate, const EVP_PKEY* privateKey,
                               const Masthead& masthead)
    : chain_(chain), certificate_(DuplicateX509(certificate)), privateKey_(DuplicatePrivateKey(privateKey)) {
  CollectMastheadCertificates(masthead);
}

void MastheadLoader::Load(DatabaseConnection& connection, const FileLocation& keyFile,
                          const FileLocation& mastheadFile) {
  certificate_ = ReadServerSigningCertificate(connection);
  chain_ = GetCertificateChain(connection, certificate_.get());
  privateKey_ = ReadPrivateKeyFile(keyFile, true);
  Masthead masthead;
  Masthead::ReadFile(masthead, mastheadFile, ActionSiteMastheadSignerKinds);
  CollectMastheadCertificates(masthead);
}

void MastheadLoader::CollectMastheadCertificates(const Masthead& masthead) {
  mastheadCertificates_ = MastheadChainTops(masthead);
}
