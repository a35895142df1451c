#include "Shared/Portable/Zendrel/OpenSSL/CertificateFiles.h"

#include "Shared/Portable/Zendrel/OpenSSL/FileBIO.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

AutoX509 ReadCertificatePEMFile(const FileLocation& file) {
  RequireOpenSSLInitialized();
  const AutoBIO bio = OpenFileBIOForReading(file);
  return ReadCertificatePEM(bio.get());
}

bool IsPEMCertificateFile(const FileLocation& file) noexcept {
  try {
    ReadCertificatePEMFile(file);
    return true;
  } catch (...) {
    // The reasons of the failed read answer no question here.
    try {
      Crypto::ERR_clear_error();
    } catch (...) {
    }
    return false;
  }
}

AutoX509 ReadCertificatePEMBytes(ConstData pem) {
  RequireOpenSSLInitialized();
  const AutoBIO bio = NewMemoryBIO(pem);
  return ReadCertificatePEM(bio.get());
}

void WriteCertificatePEMFile(const X509* certificate, const FileLocation& file) {
  const AutoBIO bio = OpenFileBIOForWriting(file);
  WriteCertificatePEM(bio.get(), certificate);
  FlushBIO(bio.get());
}
