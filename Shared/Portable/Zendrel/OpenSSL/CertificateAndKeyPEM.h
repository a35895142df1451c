// A certificate and its private key in PEM: read from one file (the key
// first, then the certificate), and serialised as two sized PEM texts. The
// serialised form holds the private key in clear: hand it only to the
// data-protection layer or to a file that only its owner can read (0600).
#pragma once

#include "Shared/Portable/Zendrel/OpenSSL/CertificateAndKey.h"

class DataWriter;
class FileLocation;

// The first PEM private key of the file (it must not be encrypted), then the
// next PEM certificate after it. BIO_read_filenameFailed,
// ReadPrivateKeyFailed, PEMReadX509Failed.
CertificateAndKey ReadCertificateAndKeyPEMFile(const FileLocation& file);

// The certificate's PEM text, then the key's unencrypted PKCS#8 PEM text,
// each as a 32-bit little-endian length and the bytes.
void WriteCertificateAndKey(DataWriter& writer, const CertificateAndKey& pair);
