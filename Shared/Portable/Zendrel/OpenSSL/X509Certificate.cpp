#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"

#include "Shared/Portable/Text/TextExceptions.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Name.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashValue.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

// Types and constants only.
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <climits>
#include <cstring>

namespace {

template <class Failure>
void Check(int result) {
  if (result <= 0) throw Failure();
}

std::vector<std::uint8_t> PublicKeyDER(const X509_PUBKEY* key) {
  const int length = Crypto::i2d_X509_PUBKEY(key, nullptr);
  if (length <= 0) return {};
  std::vector<std::uint8_t> der(static_cast<std::size_t>(length));
  unsigned char* cursor = der.data();
  if (Crypto::i2d_X509_PUBKEY(key, &cursor) != length) return {};
  return der;
}

}  // namespace

AutoX509 NewX509() {
  AutoX509 certificate(Crypto::X509_new());
  if (!certificate) throw CreateX509Failed();
  return certificate;
}

AutoX509 X509FromDER(ConstData der) {
  if (der.Length() > static_cast<std::size_t>(LONG_MAX)) throw CreateX509Failed();
  const unsigned char* cursor = der.begin;
  AutoX509 certificate(Crypto::d2i_X509(nullptr, &cursor, static_cast<long>(der.Length())));
  if (!certificate) throw CreateX509Failed();
  return certificate;
}

AutoX509 DuplicateX509(const X509* certificate) {
  if (certificate == nullptr) return nullptr;
  AutoX509 copy(Crypto::X509_dup(certificate));
  if (!copy) throw DuplicateX509_Failed();
  return copy;
}

std::size_t CertificateDERSize(const X509* certificate) {
  const int length = Crypto::i2d_X509(certificate, nullptr);
  return length > 0 ? static_cast<std::size_t>(length) : 0;
}

std::vector<std::uint8_t> CertificateToDER(const X509* certificate) {
  std::vector<std::uint8_t> der(CertificateDERSize(certificate));
  MutableData output(der.data(), der.size());
  WriteCertificateDER(certificate, output);
  return der;
}

void WriteCertificateDER(const X509* certificate, MutableData& output) {
  const std::size_t size = CertificateDERSize(certificate);
  if (size == 0) return;
  // The encoder writes without a bound: refuse a range that cannot hold it.
  if (output.Length() < size) throw DataOverflow();
  unsigned char* cursor = output.begin;
  Crypto::i2d_X509(certificate, &cursor);
  output.begin = cursor;
}

AutoX509 ReadCertificatePEM(BIO* bio) {
  AutoX509 certificate(Crypto::PEM_read_bio_X509(bio, nullptr, nullptr, nullptr));
  if (!certificate) throw PEMReadX509Failed();
  return certificate;
}

AutoX509 ReadOptionalCertificatePEM(BIO* bio) {
  AutoX509 certificate(Crypto::PEM_read_bio_X509(bio, nullptr, nullptr, nullptr));
  // What stopped the read is the end of the sequence, not a failure to report.
  if (!certificate) Crypto::ERR_clear_error();
  return certificate;
}

void WriteCertificatePEM(BIO* bio, const X509* certificate) {
  Check<PEMWriteX509Failed>(Crypto::PEM_write_bio_X509(bio, certificate));
}

void WriteCertificateText(BIO* bio, X509* certificate) {
  const unsigned long flags = CertificatePublicKey(certificate) ? 0 : X509_FLAG_NO_PUBKEY;
  Check<PEMWriteX509Failed>(Crypto::X509_print_ex(bio, certificate, 0, flags));
  WriteCertificatePEM(bio, certificate);
}

void SetX509Version(X509* certificate, long version) {
  Check<SetX509Version_Failed>(Crypto::X509_set_version(certificate, version));
}
void SetX509SerialNumber(X509* certificate, ASN1_INTEGER* serial) {
  Check<SetX509SerialNumber_Failed>(Crypto::X509_set_serialNumber(certificate, serial));
}
void SetX509IssuerName(X509* certificate, const X509_NAME* name) {
  Check<SetX509IssuerName_Failed>(Crypto::X509_set_issuer_name(certificate, name));
}
void SetX509SubjectName(X509* certificate, const X509_NAME* name) {
  Check<SetX509SubjectName_Failed>(Crypto::X509_set_subject_name(certificate, name));
}
void SetX509NotBefore(X509* certificate, const ASN1_TIME* time) {
  Check<SetX509NotBefore_Failed>(Crypto::X509_set1_notBefore(certificate, time));
}
void SetX509NotAfter(X509* certificate, const ASN1_TIME* time) {
  Check<SetX509NotAfter_Failed>(Crypto::X509_set1_notAfter(certificate, time));
}
void SetX509PublicKey(X509* certificate, EVP_PKEY* key) {
  Check<SetX509PublicKey_Failed>(Crypto::X509_set_pubkey(certificate, key));
}
void AddCertificateExtension(X509* certificate, X509_EXTENSION* extension) {
  Check<AddCertificateExtension_Failed>(Crypto::X509_add_ext(certificate, extension, -1));
}
void SignX509(X509* certificate, EVP_PKEY* key, const EVP_MD* digest) {
  Check<SignX509_Failed>(Crypto::X509_sign(certificate, key, digest));
}

AutoEVPKey CertificatePublicKey(X509* certificate) {
  AutoEVPKey key(Crypto::X509_get_pubkey(certificate));
  if (!key) Crypto::ERR_clear_error();
  return key;
}

bool CertificateMatchesKey(const X509* certificate, const EVP_PKEY* key) {
  const bool matches = Crypto::X509_check_private_key(certificate, key) == 1;
  if (!matches) Crypto::ERR_clear_error();
  return matches;
}

void CheckCertificateMatchesKey(const X509* certificate, const EVP_PKEY* key) {
  if (Crypto::X509_check_private_key(certificate, key) != 1) throw CertificateDoesNotMatchPrivateKey();
}

bool VerifiedByKey(X509* certificate, EVP_PKEY* key) {
  const bool verified = Crypto::X509_verify(certificate, key) > 0;
  if (!verified) Crypto::ERR_clear_error();
  return verified;
}

std::int32_t CertificateSerialNumber(X509* certificate) {
  const ASN1_INTEGER* serial = certificate != nullptr ? Crypto::X509_get_serialNumber(certificate) : nullptr;
  if (serial == nullptr) throw SerialNumberFailed();
  const long value = Crypto::ASN1_INTEGER_get(serial);
  if (value < INT32_MIN || value > INT32_MAX) {
    Crypto::ERR_clear_error();
    return -1;
  }
  return static_cast<std::int32_t>(value);
}

OpenSSLHashValue CertificateSHA1Hash(X509* certificate) {
  unsigned char digest[20];
  unsigned int length = 0;
  // The library answers from the fingerprint it caches in the certificate.
  if (Crypto::X509_digest(certificate, Crypto::EVP_sha1(), digest, &length) != 1 || length != sizeof digest)
    throw OpenSSLError();
  return OpenSSLHashValue(ConstData(digest, length), NID_sha1);
}

ConstData SubjectNameEntry(const X509* certificate, int nid) {
  if (certificate == nullptr) return {};
  return X509NameEntryText(Crypto::X509_get_subject_name(certificate), nid);
}

ConstData SubjectCommonName(const X509* certificate) { return SubjectNameEntry(certificate, NID_commonName); }

ConstData SubjectOrganization(const X509* certificate) {
  return SubjectNameEntry(certificate, NID_organizationName);
}

bool SameCertificate(X509* a, X509* b) {
  if (Crypto::X509_NAME_cmp(Crypto::X509_get_subject_name(a), Crypto::X509_get_subject_name(b)) != 0) return false;
  if (Crypto::X509_NAME_cmp(Crypto::X509_get_issuer_name(a), Crypto::X509_get_issuer_name(b)) != 0) return false;
  if (Crypto::ASN1_INTEGER_cmp(Crypto::X509_get_serialNumber(a), Crypto::X509_get_serialNumber(b)) != 0) return false;
  // Computes the cached extension values, the key identifier among them.
  Crypto::X509_check_purpose(a, -1, 0);
  Crypto::X509_check_purpose(b, -1, 0);
  const ASN1_OCTET_STRING* aKeyId = Crypto::X509_get0_subject_key_id(a);
  const ASN1_OCTET_STRING* bKeyId = Crypto::X509_get0_subject_key_id(b);
  if (aKeyId != nullptr && bKeyId != nullptr) return Crypto::ASN1_OCTET_STRING_cmp(aKeyId, bKeyId) == 0;
  return true;
}

bool SamePublicKey(const X509* a, const X509* b) {
  if (a == nullptr || b == nullptr) return false;
  const X509_PUBKEY* aKey = Crypto::X509_get_X509_PUBKEY(a);
  const X509_PUBKEY* bKey = Crypto::X509_get_X509_PUBKEY(b);
  if (aKey == nullptr || bKey == nullptr) return false;
  const std::vector<std::uint8_t> aDER = PublicKeyDER(aKey);
  const std::vector<std::uint8_t> bDER = PublicKeyDER(bKey);
  return !aDER.empty() && aDER == bDER;
}

bool SameSerialNumber(X509* a, X509* b) {
  if (a == nullptr || b == nullptr) return false;
  const ASN1_INTEGER* aSerial = Crypto::X509_get_serialNumber(a);
  const ASN1_INTEGER* bSerial = Crypto::X509_get_serialNumber(b);
  if (aSerial == nullptr || bSerial == nullptr) return false;
  return Crypto::ASN1_INTEGER_cmp(aSerial, bSerial) == 0;
}
