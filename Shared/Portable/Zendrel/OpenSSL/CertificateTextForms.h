// Certificates, requests and keys as the text in which they travel between
// the programs, the database and the operator: PEM blocks, printed
// descriptions and base64 of the DER certificate set. Every operation requires
// the library to be initialised (OpenSSLNotInitialized otherwise).
// A private key's text is the key in the clear: hand it only to the
// data-protection layer (ProtectData) or to a file made by OpenFileBIOForWriting.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Stack.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateNameAttributes.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Holders.h"

#include <cstdint>
#include <functional>
#include <string>

// PEMReadX509Failed.
AutoX509 CertificateFromPEM(ConstData text);
// The first certificate is required (PEMReadX509Failed); reading stops at the
// end of the text or at the first block that is not a certificate.
AutoX509Stack CertificatesFromPEM(ConstData text);
// PEMReadX509_REQ_Failed.
AutoCertificateRequest CertificateRequestFromPEM(ConstData text);
// A DER [1] IMPLICIT SET OF Certificate. ReadX509StackFailed.
AutoX509Stack CertificatesFromDER(ConstData der);
// The same set in base64; characters outside the alphabet are skipped.
AutoX509Stack CertificatesFromBase64DER(ConstData text);

std::string CertificatePEMText(const X509* certificate);

// The certificates from first up to last - 1, each written by the writer and
// followed by one LF. A negative first counts as 0; a negative last, or one
// beyond the stack, as the stack's size.
struct StackIndexRange {
  std::int32_t first = 0;
  std::int32_t last = -1;
};
using CertificateWriter = std::function<void(BIO*, X509*)>;
std::string CertificateStackText(const X509Stack* stack, StackIndexRange range, const CertificateWriter& writer);
// Each certificate's printed description and PEM block.
std::string CertificateStackText(const X509Stack* stack, StackIndexRange range);

// Unencrypted PKCS#8 PEM. WritePrivateKeyFailed.
std::string PrivateKeyPEMText(const EVP_PKEY* key);
