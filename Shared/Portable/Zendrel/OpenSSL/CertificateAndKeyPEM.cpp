#include "Shared/Portable/Zendrel/OpenSSL/CertificateAndKeyPEM.h"

#include "Shared/Portable/Binary/BinaryValueEncoding.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateTextForms.h"
#include "Shared/Portable/Zendrel/OpenSSL/FileBIO.h"
#include "Shared/Portable/Zendrel/OpenSSL/PrivateKey.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

CertificateAndKey ReadCertificateAndKeyPEMFile(const FileLocation& file) {
  RequireOpenSSLInitialized();
  const AutoBIO bio = OpenFileBIOForReading(file);
  const AutoEVPKey key = ReadPrivateKey(bio.get(), ConstData());
  const AutoX509 certificate = ReadCertificatePEM(bio.get());
  return CertificateAndKey(certificate.get(), key.get());
}

void WriteCertificateAndKey(DataWriter& writer, const CertificateAndKey& pair) {
  WriteSizedString(writer, CertificatePEMText(pair.certificate.get()));
  WriteSizedString(writer, PrivateKeyPEMText(pair.key.get()));
}
