#include "Shared/Portable/Zendrel/OpenSSL/CertificateAndKey.h"

#include "Shared/Portable/Zendrel/OpenSSL/PrivateKey.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"

CertificateAndKey::CertificateAndKey(const X509* certificateToCopy, const EVP_PKEY* keyToCopy)
    : certificate(DuplicateX509(certificateToCopy)), key(DuplicatePrivateKey(keyToCopy)) {}
