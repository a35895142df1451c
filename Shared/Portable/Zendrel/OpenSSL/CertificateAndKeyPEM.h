// A certificate and its private key in PEM, read from one file: the key first,
// then the certificate. The key must not be encrypted.
#pragma once

#include "Shared/Portable/Zendrel/OpenSSL/CertificateAndKey.h"

class FileLocation;

// The first PEM private key of the file, then the next PEM certificate after
// it. BIO_read_filenameFailed, ReadPrivateKeyFailed,
// PEMReadX509Failed.
CertificateAndKey ReadCertificateAndKeyPEMFile(const FileLocation& file);
