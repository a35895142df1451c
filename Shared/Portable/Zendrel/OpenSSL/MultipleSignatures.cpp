#include "Shared/Portable/Zendrel/OpenSSL/MultipleSignatures.h"

#include "Shared/Portable/Zendrel/OpenSSL/DERElementReader.h"
#include "Shared/Portable/Zendrel/OpenSSL/HashSet.h"
#include "Shared/Portable/Zendrel/OpenSSL/ObjectRegistry.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashValue.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509NameComparison.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

// Types only: nothing here links against the library.
#include <openssl/asn1.h>
#include <openssl/x509.h>

#include <array>
#include <string>

namespace {

const ObjectDescription multipleSignaturesObject{"1.2.840.113549.1.9.16.2.28", "id-smime-aa-multipleSignatures",
                                                 "id-smime-aa-multipleSignatures"};

int AlgorithmNID(const X509_ALGOR* algorithm) {
  if (algorithm == nullptr) return 0;
  const ASN1_OBJECT* object = nullptr;
  Crypto::X509_ALGOR_get0(&object, nullptr, nullptr, algorithm);
  return object != nullptr ? Crypto::OBJ_obj2nid(object) : 0;
}

// The algorithm with an explicit NULL parameter.
void SetAlgorithm(X509_ALGOR* algorithm, int nid) {
  ASN1_OBJECT* object = Crypto::OBJ_nid2obj(nid);
  if (object == nullptr || Crypto::X509_ALGOR_set0(algorithm, object, V_ASN1_NULL, nullptr) != 1)
    throw NewPKCS7MultipleSignaturesAttributeFailed();
}

std::vector<std::uint8_t> EncodeOctetString(const ASN1_OCTET_STRING* string) {
  const int length = Crypto::i2d_ASN1_OCTET_STRING(string, nullptr);
  if (length <= 0) throw ASN1Encode_Failed();
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
  unsigned char* cursor = bytes.data();
  if (Crypto::i2d_ASN1_OCTET_STRING(string, &cursor) != length) throw ASN1Encode_Failed();
  return bytes;
}

// A SEQUENCE holding the elements in order.
std::vector<std::uint8_t> EncodeSequence(const std::vector<std::vector<std::uint8_t>>& elements) {
  std::size_t contentLength = 0;
  for (const auto& element : elements) contentLength += element.size();
  const int length = static_cast<int>(contentLength);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(Crypto::ASN1_object_size(1, length, V_ASN1_SEQUENCE)));
  unsigned char* cursor = bytes.data();
  Crypto::ASN1_put_object(&cursor, 1, length, V_ASN1_SEQUENCE, V_ASN1_UNIVERSAL);
  for (const auto& element : elements) cursor = std::copy(element.begin(), element.end(), cursor);
  return bytes;
}

[[noreturn]] void ThrowDecodeFailure() { throw DeserializePKCS7MultipleSignaturesAttributeFailed(); }

// Reads a SEQUENCE header at cursor, which moves to its content; returns the
// content's end.
const unsigned char* ReadSequenceHeader(const unsigned char*& cursor, const unsigned char* end) {
  long length = 0;
  int tag = 0;
  int tagClass = 0;
  const int result = Crypto::ASN1_get_object(&cursor, &length, &tag, &tagClass, end - cursor);
  if ((result & 0x80) != 0 || (result & V_ASN1_CONSTRUCTED) == 0 || tag != V_ASN1_SEQUENCE ||
      tagClass != V_ASN1_UNIVERSAL || length > end - cursor)
    ThrowDecodeFailure();
  return cursor + length;
}

void ReadAlgorithm(const unsigned char*& cursor, const unsigned char* end, AutoX509Algor& target) {
  target.reset(Crypto::d2i_X509_ALGOR(nullptr, &cursor, end - cursor));
  if (!target) ThrowDecodeFailure();
}

void ReadOctetString(const unsigned char*& cursor, const unsigned char* end, AutoASN1OctetString& target) {
  target.reset(Crypto::d2i_ASN1_OCTET_STRING(nullptr, &cursor, end - cursor));
  if (!target) ThrowDecodeFailure();
}

stack_st* AsStack(const void* stack) { return reinterpret_cast<stack_st*>(const_cast<void*>(stack)); }

// The last certificate of the stack that the signer info names, or null.
X509* MatchingCertificate(PKCS7_SIGNER_INFO* signer, const X509Stack* certificates) {
  X509* match = nullptr;
  const int count = certificates != nullptr ? Crypto::OPENSSL_sk_num(AsStack(certificates)) : 0;
  for (int index = 0; index < count; ++index) {
    auto* certificate = static_cast<X509*>(Crypto::OPENSSL_sk_value(AsStack(certificates), index));
    if (SignerInfoMatchesCertificate(signer, certificate)) match = certificate;
  }
  return match;
}

// The first signer info made by the same subject with the digest and the
// signature algorithm named; null when there is none.
PKCS7_SIGNER_INFO* FindSibling(const PKCS7SignerInfoStack* signers, X509* signerCertificate, int digestNID,
                               int signatureNID, const X509Stack* certificates) {
  for (int index = 0; index < SignerInfoCount(signers); ++index) {
    PKCS7_SIGNER_INFO* candidate = SignerInfoAt(signers, index);
    X509* certificate = MatchingCertificate(candidate, certificates);
    if (certificate == nullptr) continue;
    if (CompareX509Names(Crypto::X509_get_subject_name(signerCertificate), Crypto::X509_get_subject_name(certificate)) !=
        0)
      continue;
    if (SignerInfoDigestNID(candidate) == digestNID && SignerInfoSignatureNID(candidate) == signatureNID)
      return candidate;
  }
  return nullptr;
}

// Throws unless the attribute's hash is the digest of the sibling's attributes.
void CheckAttribute(const PKCS7_MULTIPLE_SIGNATURES& value, const PKCS7SignerInfoStack* signers,
                    X509* signerCertificate, const X509Stack* certificates) {
  if (signerCertificate == nullptr) throw VerifyMultiSignaturesFailed();
  PKCS7_SIGNER_INFO* sibling = FindSibling(signers, signerCertificate, AlgorithmNID(value.bodyHashAlg.get()),
                                           AlgorithmNID(value.signAlg.get()), certificates);
  if (sibling == nullptr) throw VerifyMultiSignaturesFailed();
  const int hashNID = AlgorithmNID(value.signAttrsHash->algID.get());
  if (hashNID == 0) throw VerifyMultiSignaturesFailed();
  HashSet digests;
  DigestSignedAttributes(SignerInfoAttributes(sibling), digests, {hashNID});
  OpenSSLHashReceiver* receiver = digests.Find(hashNID);
  const std::string hex = receiver != nullptr ? receiver->Value().ToHexStdString() : std::string();
  if (hex.empty() || !ConstData::Equals(ConstData(hex), ASN1StringBytes(value.signAttrsHash->hash.get())))
    throw VerifyMultiSignaturesFailed();
}

}  // namespace

void FreeX509Algor(X509_ALGOR* algorithm) noexcept {
  if (algorithm != nullptr) Crypto::X509_ALGOR_free(algorithm);
}

int MultipleSignaturesNID() { return RegisterObject(multipleSignaturesObject); }

AutoPKCS7MultipleSignatures NewMultipleSignatures() {
  auto signatures = std::make_unique<PKCS7_MULTIPLE_SIGNATURES>();
  signatures->bodyHashAlg.reset(Crypto::X509_ALGOR_new());
  signatures->signAlg.reset(Crypto::X509_ALGOR_new());
  signatures->signAttrsHash = std::make_unique<PKCS7_SIGNED_ATTRS_HASH>();
  signatures->signAttrsHash->algID.reset(Crypto::X509_ALGOR_new());
  signatures->signAttrsHash->hash.reset(Crypto::ASN1_OCTET_STRING_new());
  if (!signatures->bodyHashAlg || !signatures->signAlg || !signatures->signAttrsHash->algID ||
      !signatures->signAttrsHash->hash)
    throw NewPKCS7MultipleSignaturesAttributeFailed();
  return signatures;
}

AutoPKCS7MultipleSignatures MakeMultipleSignatures(const OpenSSLHashValue& value, int bodyHashNID, int signNID) {
  AutoPKCS7MultipleSignatures signatures = NewMultipleSignatures();
  SetAlgorithm(signatures->bodyHashAlg.get(), bodyHashNID);
  SetAlgorithm(signatures->signAlg.get(), signNID);
  SetAlgorithm(signatures->signAttrsHash->algID.get(), value.Algorithm());
  SetASN1OctetString(signatures->signAttrsHash->hash.get(), ConstData(value.ToHexStdString()));
  return signatures;
}

std::vector<std::uint8_t> EncodeMultipleSignaturesDER(const PKCS7_MULTIPLE_SIGNATURES& signatures) {
  const PKCS7_SIGNED_ATTRS_HASH& hash = *signatures.signAttrsHash;
  const std::vector<std::uint8_t> inner =
      EncodeSequence({EncodeAlgorithmIdentifier(hash.algID.get()), EncodeOctetString(hash.hash.get())});
  const AutoASN1OctetString wrapped = MakeASN1OctetString(ConstData(inner.data(), inner.size()));
  return EncodeSequence({EncodeAlgorithmIdentifier(signatures.bodyHashAlg.get()),
                         EncodeAlgorithmIdentifier(signatures.signAlg.get()), EncodeOctetString(wrapped.get())});
}

AutoASN1OctetString EncodeMultipleSignatures(const PKCS7_MULTIPLE_SIGNATURES& signatures) {
  const std::vector<std::uint8_t> der = EncodeMultipleSignaturesDER(signatures);
  return MakeASN1OctetString(ConstData(der.data(), der.size()));
}

AutoX509Attribute MakeMultipleSignaturesAttribute(const PKCS7_MULTIPLE_SIGNATURES& signatures) {
  return MakeOctetStringAttributeFrom(MultipleSignaturesNID(), EncodeMultipleSignatures(signatures));
}

AutoPKCS7MultipleSignatures DecodeMultipleSignaturesAttribute(ConstData octets) {
  AutoPKCS7MultipleSignatures signatures = std::make_unique<PKCS7_MULTIPLE_SIGNATURES>();
  signatures->signAttrsHash = std::make_unique<PKCS7_SIGNED_ATTRS_HASH>();
  const unsigned char* cursor = octets.begin;
  const unsigned char* outerEnd = ReadSequenceHeader(cursor, octets.end);
  ReadAlgorithm(cursor, outerEnd, signatures->bodyHashAlg);
  ReadAlgorithm(cursor, outerEnd, signatures->signAlg);
  AutoASN1OctetString wrapped;
  ReadOctetString(cursor, outerEnd, wrapped);
  if (cursor != outerEnd) ThrowDecodeFailure();

  const ConstData inner = ASN1StringBytes(wrapped.get());
  const unsigned char* innerCursor = inner.begin;
  const unsigned char* innerEnd = ReadSequenceHeader(innerCursor, inner.end);
  ReadAlgorithm(innerCursor, innerEnd, signatures->signAttrsHash->algID);
  ReadOctetString(innerCursor, innerEnd, signatures->signAttrsHash->hash);
  return signatures;
}

void DigestSignedAttributes(const X509AttributeStack* attributes, HashSet& set, const std::set<int>& nids) {
  const int multipleSignatures = MultipleSignaturesNID();
  AutoX509AttributeStack kept = NewX509AttributeStack();
  const int count = attributes != nullptr ? Crypto::OPENSSL_sk_num(AsStack(attributes)) : 0;
  for (int index = 0; index < count; ++index) {
    auto* attribute = static_cast<X509_ATTRIBUTE*>(Crypto::OPENSSL_sk_value(AsStack(attributes), index));
    if (Crypto::OBJ_obj2nid(Crypto::X509_ATTRIBUTE_get0_object(attribute)) == multipleSignatures) continue;
    PushX509Attribute(kept.get(), DuplicateX509Attribute(attribute));
  }
  // Attribute sets of the system's signatures fit the inline buffer.
  std::array<std::uint8_t, 2048> inline_;
  std::vector<std::uint8_t> large;
  const std::size_t size = X509AttributeStackDERSize(kept.get());
  MutableData output(inline_.data(), inline_.size());
  if (size > inline_.size()) {
    large.resize(size);
    output = MutableData(large.data(), large.size());
  }
  const ConstData encoded(output.begin, size);
  WriteX509AttributeStack(output, kept.get());
  set.SetAlgorithms(nids);
  set.Start();
  set.Receive(encoded);
  set.End();
}

bool VerifyMultipleSignatures(const PKCS7SignerInfoStack* signers, PKCS7_SIGNER_INFO* signer,
                              const std::set<int>& required, const X509Stack* certificates) {
  const int multipleSignatures = MultipleSignaturesNID();
  const X509AttributeStack* attributes = SignerInfoAttributes(signer);
  const int count = attributes != nullptr ? Crypto::OPENSSL_sk_num(AsStack(attributes)) : 0;
  X509* signerCertificate = MatchingCertificate(signer, certificates);
  for (int index = 0; index < count; ++index) {
    auto* attribute = static_cast<X509_ATTRIBUTE*>(Crypto::OPENSSL_sk_value(AsStack(attributes), index));
    if (Crypto::OBJ_obj2nid(Crypto::X509_ATTRIBUTE_get0_object(attribute)) != multipleSignatures) continue;
    const ASN1_TYPE* value = Crypto::X509_ATTRIBUTE_get0_type(attribute, 0);
    if (value == nullptr || value->type != V_ASN1_OCTET_STRING) ThrowDecodeFailure();
    const AutoPKCS7MultipleSignatures decoded = DecodeMultipleSignaturesAttribute(ASN1StringBytes(value->value.octet_string));
    if (required.count(AlgorithmNID(decoded->bodyHashAlg.get())) == 0) continue;
    CheckAttribute(*decoded, signers, signerCertificate, certificates);
  }
  return true;
}
