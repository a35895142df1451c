// Revokes certificates of other issuers through the signer's own CRL: each
// revocation appends an indirect revocation list (issuer, serial, date) to
// the newest CRL of the signer in the store, which is signed again and
// replaces it there. The CRL grows with every revocation by the signer.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Stack.h"

using X509_NAME = struct X509_name_st;
class RevocationStore;

// The signer's stored CRL was issued in the future: nothing was changed.
class IndirectCertificateRevocationFailed : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};

// The supporting certificates (or null) travel in the CRL, with the signer,
// so that readers can verify it.
void RevokeCertificatesIndirectly(const X509Stack* certificates, X509* signer, EVP_PKEY* key,
                                  const X509Stack* supporting, RevocationStore& store);
void RevokeCertificateIndirectly(X509* certificate, X509* signer, EVP_PKEY* key, const X509Stack* supporting,
                                 RevocationStore& store);
// For a certificate known only by its issuer name and serial number.
void RevokeSerialIndirectly(ASN1_INTEGER* serial, const X509_NAME* issuer, X509* signer, EVP_PKEY* key,
                            const X509Stack* supporting, RevocationStore& store);
