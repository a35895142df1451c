#include "Shared/Portable/Zendrel/OpenSSL/AutoPKCS7.h"

#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/SignedHash.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

// Types only: nothing here links against the library.
#include <openssl/objects.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>

#include <vector>

void FreePKCS7(PKCS7* p7) noexcept {
  if (p7 != nullptr) Crypto::PKCS7_free(p7);
}

void FreePKCS7SignerInfo(PKCS7_SIGNER_INFO* signer) noexcept {
  if (signer != nullptr) Crypto::PKCS7_SIGNER_INFO_free(signer);
}

AutoPKCS7 NewPKCS7() {
  AutoPKCS7 p7(Crypto::PKCS7_new());
  if (!p7) throw CreatePKCS7Failed();
  return p7;
}

AutoPKCS7 DuplicatePKCS7(const PKCS7* p7) {
  AutoPKCS7 copy(Crypto::PKCS7_dup(p7));
  if (!copy) throw DuplicatePKCS7Failed();
  return copy;
}

void SetPKCS7Type(PKCS7* p7, int typeNID) {
  if (Crypto::PKCS7_set_type(p7, typeNID) != 1) throw PKCS7SetTypeFailed();
}

void NewPKCS7Content(PKCS7* p7, int contentNID) {
  if (Crypto::PKCS7_content_new(p7, contentNID) != 1) throw PKCS7ContentNewFailed();
}

void SetPKCS7Detached(PKCS7* p7, bool detached) {
  Crypto::PKCS7_ctrl(p7, PKCS7_OP_SET_DETACHED_SIGNATURE, detached ? 1 : 0, nullptr);
}

bool IsPKCS7Detached(PKCS7* p7) { return Crypto::PKCS7_ctrl(p7, PKCS7_OP_GET_DETACHED_SIGNATURE, 0, nullptr) != 0; }

int PKCS7TypeNID(const PKCS7* p7) noexcept {
  return p7 != nullptr && p7->type != nullptr ? Crypto::OBJ_obj2nid(p7->type) : 0;
}

bool IsDetachedSignedData(PKCS7* p7) {
  return PKCS7TypeNID(p7) == NID_pkcs7_signed && p7->d.sign != nullptr && IsPKCS7Detached(p7);
}

void AddPKCS7Signer(PKCS7* p7, AutoPKCS7SignerInfo signer) {
  if (Crypto::PKCS7_add_signer(p7, signer.get()) != 1) throw PKCS7AddSignerFailed();
  signer.release();
}

void AddPKCS7Certificates(PKCS7* p7, const X509Stack* certificates) {
  if (certificates == nullptr) return;
  const auto* stack = reinterpret_cast<const stack_st*>(certificates);
  const int count = Crypto::OPENSSL_sk_num(stack);
  for (int index = 0; index < count; ++index) {
    auto* certificate = static_cast<X509*>(Crypto::OPENSSL_sk_value(stack, index));
    if (Crypto::PKCS7_add_certificate(p7, certificate) != 1) throw PKCS7AddCertificateFailed();
  }
}

PKCS7SignerInfoStack* PKCS7SignerInfos(PKCS7* p7) noexcept {
  if (PKCS7TypeNID(p7) != NID_pkcs7_signed || p7->d.sign == nullptr) return nullptr;
  return reinterpret_cast<PKCS7SignerInfoStack*>(p7->d.sign->signer_info);
}

X509Stack* PKCS7Certificates(PKCS7* p7) noexcept {
  if (PKCS7TypeNID(p7) != NID_pkcs7_signed || p7->d.sign == nullptr) return nullptr;
  return reinterpret_cast<X509Stack*>(p7->d.sign->cert);
}

int SignerInfoCount(const PKCS7SignerInfoStack* signers) noexcept {
  return signers != nullptr ? Crypto::OPENSSL_sk_num(reinterpret_cast<const stack_st*>(signers)) : 0;
}

PKCS7_SIGNER_INFO* SignerInfoAt(const PKCS7SignerInfoStack* signers, int index) noexcept {
  if (index < 0 || index >= SignerInfoCount(signers)) return nullptr;
  return static_cast<PKCS7_SIGNER_INFO*>(Crypto::OPENSSL_sk_value(reinterpret_cast<const stack_st*>(signers), index));
}

namespace {
int AlgorithmNID(const X509_ALGOR* algorithm) noexcept {
  return algorithm != nullptr && algorithm->algorithm != nullptr ? Crypto::OBJ_obj2nid(algorithm->algorithm) : 0;
}
}  // namespace

int SignerInfoDigestNID(PKCS7_SIGNER_INFO* signer) noexcept {
  return signer != nullptr ? AlgorithmNID(signer->digest_alg) : 0;
}

int SignerInfoSignatureNID(PKCS7_SIGNER_INFO* signer) noexcept {
  return signer != nullptr ? AlgorithmNID(signer->digest_enc_alg) : 0;
}

bool SignerInfoMatchesCertificate(PKCS7_SIGNER_INFO* signer, X509* certificate) noexcept {
  if (signer == nullptr || certificate == nullptr || signer->issuer_and_serial == nullptr) return false;
  const PKCS7_ISSUER_AND_SERIAL* named = signer->issuer_and_serial;
  return Crypto::X509_NAME_cmp(named->issuer, Crypto::X509_get_issuer_name(certificate)) == 0 &&
         Crypto::ASN1_INTEGER_cmp(named->serial, Crypto::X509_get_serialNumber(certificate)) == 0;
}

X509AttributeStack* SignerInfoAttributes(PKCS7_SIGNER_INFO* signer) noexcept {
  return signer != nullptr ? reinterpret_cast<X509AttributeStack*>(signer->auth_attr) : nullptr;
}

AutoPKCS7SignerInfo MakeSignerInfoWithSignedAttributes(const X509AttributeStack* attributes, X509* certificate,
                                                       EVP_PKEY* key, const EVP_MD* digest) {
  AutoPKCS7SignerInfo signer(Crypto::PKCS7_SIGNER_INFO_new());
  if (!signer) throw CreatePKCS7_SIGNER_INFOFailed();
  // Names the certificate's issuer and serial, the digest and the key's
  // signature algorithm.
  if (Crypto::PKCS7_SIGNER_INFO_set(signer.get(), certificate, key, digest) != 1) throw SetSignerInfoFailed();
  if (Crypto::PKCS7_set_signed_attributes(signer.get(),
                                          reinterpret_cast<stack_st_X509_ATTRIBUTE*>(
                                              const_cast<X509AttributeStack*>(attributes))) != 1)
    throw SetSignerInfoFailed();
  const X509AttributeStack* copied = SignerInfoAttributes(signer.get());
  std::vector<std::uint8_t> encoded(X509AttributeStackDERSize(copied));
  MutableData cursor(encoded.data(), encoded.data() + encoded.size());
  WriteX509AttributeStack(cursor, copied);
  std::vector<std::uint8_t> signature(static_cast<std::size_t>(Crypto::EVP_PKEY_get_size(key)));
  MutableData output(signature.data(), signature.data() + signature.size());
  MakeSignedHash(ConstData(encoded.data(), cursor.begin), digest, key, output);
  SetASN1OctetString(signer->enc_digest, ConstData(signature.data(), output.begin));
  return signer;
}

void WritePKCS7(bio_st* bio, const PKCS7* p7) {
  if (Crypto::i2d_PKCS7_bio(bio, p7) != 1) throw WritePKCS7Failed();
}

AutoPKCS7 ReadPKCS7(bio_st* bio) { return AutoPKCS7(Crypto::d2i_PKCS7_bio(bio, nullptr)); }
