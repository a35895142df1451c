#include "Shared/Portable/Zendrel/OpenSSL/IndirectRevocation.h"

#include "Shared/Portable/Zendrel/OpenSSL/ASN1Values.h"
#include "Shared/Portable/Zendrel/OpenSSL/RevocationStore.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509CRL.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Extensions.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

namespace {

const stack_st* Raw(const X509Stack* stack) { return reinterpret_cast<const stack_st*>(stack); }

// The to-be-signed part of a small CRL that names the certificate alone.
AutoTBSCertList IndirectListFor(X509* certificate, EVP_PKEY* key, const ASN1_TIME* now) {
  AutoX509CRL crl = NewCRL();
  SetCRLIssuerName(crl.get(), Crypto::X509_get_issuer_name(certificate));
  SetCRLLastUpdate(crl.get(), now);
  AutoRevokedEntry entry = NewRevokedEntry();
  SetRevokedSerialNumber(entry.get(), Crypto::X509_get_serialNumber(certificate));
  SetRevocationDate(entry.get(), const_cast<ASN1_TIME*>(now));
  AddRevokedEntry(crl.get(), std::move(entry));
  SignCRL(crl.get(), key, Crypto::EVP_sha256());
  return CRLToBeSigned(crl.get());
}

// The certificates of the stack that the union does not hold yet: a
// certificate equal in content to one held is not added again, so the set
// does not grow with every revocation.
void AddDistinct(AutoX509Stack& all, const X509Stack* stack) {
  const int count = stack == nullptr ? 0 : Crypto::OPENSSL_sk_num(Raw(stack));
  for (int i = 0; i < count; ++i) {
    auto* certificate = static_cast<X509*>(Crypto::OPENSSL_sk_value(Raw(stack), i));
    if (certificate != nullptr) all.PushUnique(certificate);
  }
}

}  // namespace

void RevokeCertificatesIndirectly(const X509Stack* certificates, X509* signer, EVP_PKEY* key,
                                  const X509Stack* supporting, RevocationStore& store) {
  AutoX509CRL crl = store.LatestCRLFrom(signer);
  if (!crl) {
    crl = NewCRL();
    SetCRLIssuerName(crl.get(), Crypto::X509_get_subject_name(signer));
    AutoAuthorityKeyID keyId = MakeAuthorityKeyIDFromSigner(signer);
    AddCRLExtension(crl.get(), MakeAuthorityKeyIDExtension(keyId.get()).get());
  } else if (IsIssuedInTheFuture(crl.get())) {
    throw IndirectCertificateRevocationFailed(
        "Unable to create new CRL during indirect certificate revocation because an existing CRL has an issue "
        "time in the future.");
  }
  const AutoASN1Time now = ASN1TimeNow();
  SetCRLLastUpdate(crl.get(), now.get());

  const int count = certificates == nullptr ? 0 : Crypto::OPENSSL_sk_num(Raw(certificates));
  for (int i = 0; i < count; ++i) {
    auto* certificate = static_cast<X509*>(Crypto::OPENSSL_sk_value(Raw(certificates), i));
    AddIndirectRevocationList(crl.get(), IndirectListFor(certificate, key, now.get()).get());
  }

  const AutoX509Stack previous = GetSupportingCertificates(crl.get());
  AutoX509Stack all;
  AddDistinct(all, previous.Get());
  AddDistinct(all, supporting);
  AutoX509Stack signerOnly;
  signerOnly.Push(signer);
  AddDistinct(all, signerOnly.Get());
  DeleteSupportingCertificates(crl.get());
  SetSupportingCertificates(crl.get(), all.Get());

  SignCRL(crl.get(), key, Crypto::EVP_sha256());
  store.AddOwnCRL(crl.get(), signer);
}

void RevokeCertificateIndirectly(X509* certificate, X509* signer, EVP_PKEY* key, const X509Stack* supporting,
                                 RevocationStore& store) {
  AutoX509Stack certificates;
  certificates.Push(certificate);
  RevokeCertificatesIndirectly(certificates.Get(), signer, key, supporting, store);
}

void RevokeSerialIndirectly(ASN1_INTEGER* serial, const X509_NAME* issuer, X509* signer, EVP_PKEY* key,
                            const X509Stack* supporting, RevocationStore& store) {
  AutoX509 certificate = NewX509();
  SetX509IssuerName(certificate.get(), issuer);
  SetX509SerialNumber(certificate.get(), serial);
  RevokeCertificateIndirectly(certificate.get(), signer, key, supporting, store);
}
