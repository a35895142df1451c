#include "Shared/Portable/Zendrel/OpenSSL/PKCS7SignaturePolicy.h"

#include "Shared/Portable/Zendrel/OpenSSL/RevocationStore.h"
#include "Shared/Portable/Zendrel/OpenSSL/ValidityPeriodTolerance.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

// Types only: nothing here links against the library.
#include <openssl/objects.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

namespace {

constexpr int kPurposeSMIMESign = X509_PURPOSE_SMIME_SIGN;

// Older signed content is still read with chains that ran out.
int AcceptOutsideValidityPeriodForSignatures(int ok, X509_STORE_CTX* context) {
  return AcceptOutsideValidityPeriod(ok, context, "Signature verification");
}

}  // namespace

PKCS7SignaturePolicy::PKCS7SignaturePolicy() : store_(NewX509Store()) {}

void PKCS7SignaturePolicy::AddTrustedCertificate(X509* certificate) { X509Store::AddUnique(store_.get(), certificate); }

void PKCS7SignaturePolicy::ResetStore() {
  AutoX509Store fresh = NewX509Store();
  Crypto::X509_STORE_set_verify_cb(fresh.get(), Crypto::X509_STORE_get_verify_cb(store_.get()));
  store_ = std::move(fresh);
}

void PKCS7SignaturePolicy::IgnoreValidityPeriod() {
  Crypto::X509_STORE_set_verify_cb(store_.get(), &AcceptOutsideValidityPeriodForSignatures);
}

AutoX509Stack PKCS7SignaturePolicy::Evaluate(const VerifiedSigner& signer) {
  CheckSignerInfo(signer.signerInfo);
  AutoX509Stack chain = BuildTrustedChain(store_.get(), signer);
  RevocationStore::Instance().ThrowIfChainRevoked(chain.Get());
  CheckSignature(SignerChain{signer.certificate, signer.certificates, signer.signerInfo, chain.Get()});
  return chain;
}

AutoX509Stack PKCS7SignaturePolicy::BuildTrustedChain(X509_STORE* store, const VerifiedSigner& signer) {
  return VerifyCertificateChain(store, signer.certificate, signer.certificates, kPurposeSMIMESign);
}

void PKCS7SignaturePolicy::CheckSignerInfo(PKCS7_SIGNER_INFO* /*signerInfo*/) {}
