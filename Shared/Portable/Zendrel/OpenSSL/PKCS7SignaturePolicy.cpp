#include "Shared/Portable/Zendrel/OpenSSL/PKCS7SignaturePolicy.h"

#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Name.h"
#include "Shared/Portable/Zendrel/OpenSSL/RevocationStore.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

// Types only: nothing here links against the library.
#include <openssl/objects.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

namespace {

constexpr int kPurposeSMIMESign = X509_PURPOSE_SMIME_SIGN;

// Lets a certificate outside its validity period pass; older signed content
// is still read with such chains. Nothing may be thrown into the library.
int AcceptOutsideValidityPeriod(int ok, X509_STORE_CTX* context) {
  if (ok != 0) return ok;
  const int error = Crypto::X509_STORE_CTX_get_error(context);
  if (error != X509_V_ERR_CERT_NOT_YET_VALID && error != X509_V_ERR_CERT_HAS_EXPIRED) return ok;
  try {
    if (IsLogCategoryEnabled("critical")) {
      X509* certificate = Crypto::X509_STORE_CTX_get_current_cert(context);
      const ConstData subject =
          certificate != nullptr ? X509NameEntryText(Crypto::X509_get_subject_name(certificate), NID_commonName)
                                 : ConstData();
      LogLine("critical") << "Signature verification accepts a certificate "
                          << (error == X509_V_ERR_CERT_HAS_EXPIRED ? "that has expired" : "that is not yet valid")
                          << ": \"" << UTF8Ref(subject.View()) << "\"";
    }
  } catch (...) {
    // The acceptance stands even when it cannot be logged.
  }
  return 1;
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
  Crypto::X509_STORE_set_verify_cb(store_.get(), &AcceptOutsideValidityPeriod);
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
