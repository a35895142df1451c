#include "Shared/Portable/Zendrel/OpenSSL/X509CRL.h"

#include "Shared/Portable/Text/TextExceptions.h"
#include "Shared/Portable/Zendrel/OpenSSL/ASN1Values.h"
#include "Shared/Portable/Zendrel/OpenSSL/ASN1SetTemplates.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

// Types, constants and template macros only; the items point to the bound
// library's own.
#include <openssl/asn1t.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <climits>
#include <cstring>

namespace {

const ASN1_ITEM* LibraryASN1_INTEGER_it() { return Crypto::ASN1_INTEGER_it(); }
const ASN1_ITEM* LibraryX509_ALGOR_it() { return Crypto::X509_ALGOR_it(); }
const ASN1_ITEM* LibraryX509_NAME_it() { return Crypto::X509_NAME_it(); }
const ASN1_ITEM* LibraryASN1_TIME_it() { return Crypto::ASN1_TIME_it(); }
const ASN1_ITEM* LibraryX509_REVOKED_it() { return Crypto::X509_REVOKED_it(); }
const ASN1_ITEM* LibraryX509_EXTENSION_it() { return Crypto::X509_EXTENSION_it(); }

ASN1_SEQUENCE(TBSCertList) = {
    ASN1_OPT(TBSCertList, version, LibraryASN1_INTEGER),
    ASN1_SIMPLE(TBSCertList, signature, LibraryX509_ALGOR),
    ASN1_SIMPLE(TBSCertList, issuer, LibraryX509_NAME),
    ASN1_SIMPLE(TBSCertList, thisUpdate, LibraryASN1_TIME),
    ASN1_OPT(TBSCertList, nextUpdate, LibraryASN1_TIME),
    ASN1_SEQUENCE_OF_OPT(TBSCertList, revoked, LibraryX509_REVOKED),
    ASN1_EXP_SEQUENCE_OF_OPT(TBSCertList, extensions, LibraryX509_EXTENSION, 0)
} static_ASN1_SEQUENCE_END(TBSCertList)

const ASN1_ITEM* TBSCertListItem() { return ASN1_ITEM_rptr(TBSCertList); }

AutoTBSCertList DecodeTBSCertList(ConstData der) {
  const unsigned char* cursor = der.begin;
  ASN1_VALUE* value = Crypto::ASN1_item_d2i(nullptr, &cursor, static_cast<long>(der.Length()), TBSCertListItem());
  if (value == nullptr) throw ASN1Decode_Failed();
  return AutoTBSCertList(reinterpret_cast<TBSCertList*>(value));
}

std::vector<std::uint8_t> EncodeTBSCertList(const TBSCertList* tbs) {
  const auto* value = reinterpret_cast<const ASN1_VALUE*>(tbs);
  const int length = Crypto::ASN1_item_i2d(value, nullptr, TBSCertListItem());
  if (length <= 0) throw ASN1Encode_Failed();
  std::vector<std::uint8_t> der(static_cast<std::size_t>(length));
  unsigned char* cursor = der.data();
  if (Crypto::ASN1_item_i2d(value, &cursor, TBSCertListItem()) != length) throw ASN1Encode_Failed();
  return der;
}

const X509_REVOKED* FindEntry(const stack_st_X509_REVOKED* entries, const ASN1_INTEGER* serial) {
  const auto* stack = reinterpret_cast<const stack_st*>(entries);
  const int count = stack == nullptr ? 0 : Crypto::OPENSSL_sk_num(stack);
  for (int i = 0; i < count; ++i) {
    const auto* entry = static_cast<const X509_REVOKED*>(Crypto::OPENSSL_sk_value(stack, i));
    if (entry != nullptr && Crypto::ASN1_INTEGER_cmp(Crypto::X509_REVOKED_get0_serialNumber(entry), serial) == 0)
      return entry;
  }
  return nullptr;
}

void AppendExtensionFromDER(X509_CRL* crl, int nid, ConstData der) {
  AutoASN1OctetString data = MakeASN1OctetString(der);
  AutoX509Extension extension(Crypto::X509_EXTENSION_create_by_NID(nullptr, nid, 0, data.get()));
  if (!extension) throw MakeX509Extension_Failed();
  AddCRLExtension(crl, extension.get());
}

}  // namespace

void FreeCRL(X509_CRL* crl) noexcept {
  if (crl != nullptr) Crypto::X509_CRL_free(crl);
}

void FreeRevokedEntry(X509_REVOKED* entry) noexcept {
  if (entry != nullptr) Crypto::X509_REVOKED_free(entry);
}

void FreeAuthorityKeyID(AUTHORITY_KEYID* keyId) noexcept {
  if (keyId != nullptr) Crypto::AUTHORITY_KEYID_free(keyId);
}

void FreeTBSCertList(TBSCertList* tbs) noexcept {
  if (tbs != nullptr) Crypto::ASN1_item_free(reinterpret_cast<ASN1_VALUE*>(tbs), TBSCertListItem());
}

AutoX509CRL NewCRL() {
  AutoX509CRL crl(Crypto::X509_CRL_new());
  if (!crl) throw CreateX509_CRL_Failed();
  return crl;
}

AutoX509CRL DuplicateCRL(const X509_CRL* crl) {
  if (crl == nullptr) return nullptr;
  AutoX509CRL copy(Crypto::X509_CRL_dup(crl));
  if (!copy) throw DuplicateX509_CRL_Failed();
  return copy;
}

AutoX509CRL ReadCRL(ConstData der) {
  if (der.Length() > static_cast<std::size_t>(LONG_MAX)) throw ReadX509_CRLFailed();
  const unsigned char* cursor = der.begin;
  AutoX509CRL crl(Crypto::d2i_X509_CRL(nullptr, &cursor, static_cast<long>(der.Length())));
  if (!crl || cursor != der.end) throw ReadX509_CRLFailed();
  return crl;
}

std::size_t CRLDERSize(const X509_CRL* crl) {
  const int length = Crypto::i2d_X509_CRL(crl, nullptr);
  if (length <= 0) throw ASN1Encode_Failed();
  return static_cast<std::size_t>(length);
}

void WriteCRL(MutableData& output, const X509_CRL* crl) {
  if (output.Length() < CRLDERSize(crl)) throw DataOverflow();
  unsigned char* cursor = output.begin;
  if (Crypto::i2d_X509_CRL(crl, &cursor) <= 0) throw ASN1Encode_Failed();
  output.begin = cursor;
}

std::vector<std::uint8_t> CRLToDER(const X509_CRL* crl) {
  std::vector<std::uint8_t> der(CRLDERSize(crl));
  MutableData output(der.data(), der.size());
  WriteCRL(output, crl);
  return der;
}

void SetCRLIssuerName(X509_CRL* crl, const X509_NAME* name) {
  if (Crypto::X509_CRL_set_issuer_name(crl, name) != 1) throw SetCRLIssuerName_Failed();
}

void SetCRLLastUpdate(X509_CRL* crl, const ASN1_TIME* time) {
  if (Crypto::X509_CRL_set1_lastUpdate(crl, time) != 1) throw SetCRLLastUpdate_Failed();
}

void SignCRL(X509_CRL* crl, EVP_PKEY* key, const EVP_MD* digest) {
  if (Crypto::X509_CRL_sign(crl, key, digest) <= 0) throw SignCRL_Failed();
}

bool VerifyCRL(X509_CRL* crl, EVP_PKEY* key) {
  if (crl == nullptr || key == nullptr) return false;
  const bool verified = Crypto::X509_CRL_verify(crl, key) > 0;
  if (!verified) Crypto::ERR_clear_error();
  return verified;
}

bool VerifyCRLWithCertificate(X509_CRL* crl, X509* certificate) {
  if (certificate == nullptr) return false;
  AutoEVPKey key(Crypto::X509_get_pubkey(certificate));
  return VerifyCRL(crl, key.get());
}

bool IsNewerThan(const X509_CRL* crl, const X509_CRL* other) {
  std::int64_t mine = 0;
  try {
    mine = DateTimeFromASN1Time(Crypto::X509_CRL_get0_lastUpdate(crl)).MicrosecondsSinceEpoch();
  } catch (const std::exception&) {
    return false;
  }
  try {
    return DateTimeFromASN1Time(Crypto::X509_CRL_get0_lastUpdate(other)).MicrosecondsSinceEpoch() < mine;
  } catch (const std::exception&) {
    return true;
  }
}

bool IsIssuedInTheFuture(const X509_CRL* crl) {
  const ASN1_TIME* lastUpdate = Crypto::X509_CRL_get0_lastUpdate(crl);
  return lastUpdate != nullptr && Crypto::X509_cmp_current_time(lastUpdate) > 0;
}

X509* FindCRLIssuer(X509_CRL* crl, const X509Stack* certificates) {
  if (crl == nullptr || certificates == nullptr) return nullptr;
  const X509_NAME* issuer = Crypto::X509_CRL_get_issuer(crl);
  const AutoASN1OctetString keyId = CRLKeyIdentifier(crl);
  const auto* stack = reinterpret_cast<const stack_st*>(certificates);
  const int count = Crypto::OPENSSL_sk_num(stack);
  for (int i = 0; i < count; ++i) {
    try {
      auto* candidate = static_cast<X509*>(Crypto::OPENSSL_sk_value(stack, i));
      if (candidate == nullptr || Crypto::X509_NAME_cmp(Crypto::X509_get_subject_name(candidate), issuer) != 0)
        continue;
      if (keyId) {
        CacheCertificateExtensions(candidate);
        const ASN1_OCTET_STRING* subjectKeyId = Crypto::X509_get0_subject_key_id(candidate);
        if (subjectKeyId != nullptr && Crypto::ASN1_OCTET_STRING_cmp(subjectKeyId, keyId.get()) != 0) continue;
      }
      if (VerifyCRLWithCertificate(crl, candidate)) return candidate;
    } catch (const std::exception&) {
      // A certificate that cannot be examined is passed over.
    }
  }
  return nullptr;
}

bool CRLListsSerial(X509_CRL* crl, const ASN1_INTEGER* serial) {
  return crl != nullptr && FindEntry(Crypto::X509_CRL_get_REVOKED(crl), serial) != nullptr;
}

bool CRLListsSerial(const TBSCertList* tbs, const ASN1_INTEGER* serial) {
  return tbs != nullptr && FindEntry(tbs->revoked, serial) != nullptr;
}

AutoRevokedEntry NewRevokedEntry() {
  AutoRevokedEntry entry(Crypto::X509_REVOKED_new());
  if (!entry) throw CreateX509_REVOKED_Failed();
  return entry;
}

void SetRevokedSerialNumber(X509_REVOKED* entry, ASN1_INTEGER* serial) {
  if (Crypto::X509_REVOKED_set_serialNumber(entry, serial) != 1) throw SetX509_REVOKEDSerialNumber_Failed();
}

void SetRevocationDate(X509_REVOKED* entry, ASN1_TIME* time) {
  if (Crypto::X509_REVOKED_set_revocationDate(entry, time) != 1) throw SetX509_REVOKEDRevocationDate_Failed();
}

void AddRevokedEntry(X509_CRL* crl, AutoRevokedEntry entry) {
  if (Crypto::X509_CRL_add0_revoked(crl, entry.get()) != 1) throw AddX509_REVOKED_Failed();
  entry.release();
}

void AddCRLExtension(X509_CRL* crl, X509_EXTENSION* extension) {
  if (Crypto::X509_CRL_add_ext(crl, extension, -1) != 1) throw AddCRLExtension_Failed();
}

void DeleteCRLExtensionsByNID(X509_CRL* crl, int nid) {
  const ASN1_OBJECT* object = Crypto::OBJ_nid2obj(nid);
  if (object == nullptr) throw DeleteCRLExtensionsByNID_Failed();
  for (int i = Crypto::X509_CRL_get_ext_count(crl) - 1; i >= 0; --i) {
    X509_EXTENSION* extension = Crypto::X509_CRL_get_ext(crl, i);
    if (extension != nullptr && Crypto::OBJ_cmp(Crypto::X509_EXTENSION_get_object(extension), object) == 0)
      FreeX509Extension(Crypto::X509_CRL_delete_ext(crl, i));
  }
}

AutoAuthorityKeyID CRLAuthorityKeyID(const X509_CRL* crl) {
  if (crl == nullptr) return nullptr;
  return AutoAuthorityKeyID(
      static_cast<AUTHORITY_KEYID*>(Crypto::X509_CRL_get_ext_d2i(crl, NID_authority_key_identifier, nullptr, nullptr)));
}

AutoASN1OctetString CRLKeyIdentifier(const X509_CRL* crl) {
  const AutoAuthorityKeyID keyId = CRLAuthorityKeyID(crl);
  if (!keyId || keyId->keyid == nullptr) return nullptr;
  return DuplicateASN1OctetString(keyId->keyid);
}

AutoAuthorityKeyID NewAuthorityKeyID() {
  AutoAuthorityKeyID keyId(Crypto::AUTHORITY_KEYID_new());
  if (!keyId) throw NewAuthorityKeyID_Failed();
  return keyId;
}

AutoAuthorityKeyID MakeAuthorityKeyIDFromSigner(X509* signer) {
  CacheCertificateExtensions(signer);
  const ASN1_OCTET_STRING* subjectKeyId = signer == nullptr ? nullptr : Crypto::X509_get0_subject_key_id(signer);
  if (subjectKeyId == nullptr) throw MakeAuthorityKeyID_Failed();
  AutoAuthorityKeyID keyId = NewAuthorityKeyID();
  keyId->keyid = Crypto::ASN1_OCTET_STRING_dup(subjectKeyId);
  if (keyId->keyid == nullptr) throw MakeAuthorityKeyID_Failed();
  return keyId;
}

void CacheCertificateExtensions(X509* certificate) {
  if (certificate != nullptr) Crypto::X509_check_purpose(certificate, -1, 0);
}

AutoX509Stack GetSupportingCertificates(const X509_CRL* crl) {
  if (crl == nullptr) throw GetCRLSupportingCertificatesFailed();
  return AutoX509Stack::Adopt(static_cast<X509Stack*>(
      Crypto::X509_CRL_get_ext_d2i(crl, CRLSupportingCertificatesExtensionNID(), nullptr, nullptr)));
}

void SetSupportingCertificates(X509_CRL* crl, const X509Stack* certificates) {
  AutoX509Extension extension =
      MakeX509Extension(CRLSupportingCertificatesExtensionNID(), false, const_cast<X509Stack*>(certificates));
  AddCRLExtension(crl, extension.get());
}

void DeleteSupportingCertificates(X509_CRL* crl) {
  DeleteCRLExtensionsByNID(crl, CRLSupportingCertificatesExtensionNID());
}

AutoTBSCertList FirstIndirectRevocationList(const X509_CRL* crl, int& position) {
  position = -1;
  return NextIndirectRevocationList(crl, position);
}

AutoTBSCertList NextIndirectRevocationList(const X509_CRL* crl, int& position) {
  if (crl == nullptr) throw GetORVIndirectRevocationFailed();
  const int next = Crypto::X509_CRL_get_ext_by_NID(crl, IndirectRevocationListExtensionNID(), position);
  if (next < 0) return nullptr;
  position = next;
  X509_EXTENSION* extension = Crypto::X509_CRL_get_ext(crl, next);
  return DecodeTBSCertList(ASN1StringBytes(Crypto::X509_EXTENSION_get_data(extension)));
}

void AddIndirectRevocationList(X509_CRL* crl, const TBSCertList* tbs) {
  const std::vector<std::uint8_t> der = EncodeTBSCertList(tbs);
  AppendExtensionFromDER(crl, IndirectRevocationListExtensionNID(), ConstData(der.data(), der.size()));
}

AutoTBSCertList CRLToBeSigned(X509_CRL* crl) {
  const int length = Crypto::i2d_re_X509_CRL_tbs(crl, nullptr);
  if (length <= 0) throw ASN1Encode_Failed();
  std::vector<std::uint8_t> der(static_cast<std::size_t>(length));
  unsigned char* cursor = der.data();
  if (Crypto::i2d_re_X509_CRL_tbs(crl, &cursor) != length) throw ASN1Encode_Failed();
  return DecodeTBSCertList(ConstData(der.data(), der.size()));
}
