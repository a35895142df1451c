#include "Shared/Portable/Zendrel/OpenSSL/X509Attributes.h"

#include "Shared/Portable/Exceptions/CaughtException.h"
#include "Shared/Portable/Text/TextExceptions.h"
#include "Shared/Portable/Zendrel/OpenSSL/ObjectRegistry.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashValue.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

// Types and constants only.
#include <openssl/asn1.h>
#include <openssl/objects.h>

#include <mutex>

namespace {

stack_st* Raw(const X509AttributeStack* stack) {
  return reinterpret_cast<stack_st*>(const_cast<X509AttributeStack*>(stack));
}

void FreeElement(void* attribute) { Crypto::X509_ATTRIBUTE_free(static_cast<X509_ATTRIBUTE*>(attribute)); }

// The attribute takes the string: released only once the attribute exists.
AutoX509Attribute AttributeTaking(int nid, int type, asn1_string_st* value, void (*freeValue)(asn1_string_st*)) {
  X509_ATTRIBUTE* attribute = Crypto::X509_ATTRIBUTE_create(nid, type, value);
  if (attribute == nullptr) {
    freeValue(value);
    throw NewX509AttributeFailed();
  }
  return AutoX509Attribute(attribute);
}

void FreeOctetString(asn1_string_st* value) { FreeASN1OctetString(value); }
void FreeTime(asn1_string_st* value) { FreeASN1Time(value); }

void RegisterIntendedSiteCopiers() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterExceptionCopierFor<IntendedSiteDoesNotMatch>();
    RegisterExceptionCopierFor<IntendedSiteNotPresent>();
  });
}

}  // namespace

void FreeX509Attribute(X509_ATTRIBUTE* attribute) noexcept {
  if (attribute != nullptr) Crypto::X509_ATTRIBUTE_free(attribute);
}

void FreeX509AttributeStack(X509AttributeStack* stack) noexcept {
  if (stack != nullptr) Crypto::OPENSSL_sk_pop_free(Raw(stack), &FreeElement);
}

AutoX509Attribute NewX509Attribute(int nid, int valueType, void* value) {
  AutoX509Attribute attribute(Crypto::X509_ATTRIBUTE_create(nid, valueType, value));
  if (!attribute) throw NewX509AttributeFailed();
  return attribute;
}

AutoX509Attribute DuplicateX509Attribute(const X509_ATTRIBUTE* attribute) {
  AutoX509Attribute copy(Crypto::X509_ATTRIBUTE_dup(attribute));
  if (!copy) throw DuplicateX509AttributeFailed();
  return copy;
}

AutoX509Attribute MakeContentTypeAttribute(int contentNID) {
  // The library's own objects are static: the attribute refers to them and never frees them.
  return NewX509Attribute(NID_pkcs9_contentType, V_ASN1_OBJECT, Crypto::OBJ_nid2obj(contentNID));
}

AutoX509Attribute MakeSigningTimeAttribute(AutoASN1Time time) {
  return MakeUTCTimeAttribute(NID_pkcs9_signingTime, std::move(time));
}

AutoX509Attribute MakeMessageDigestAttribute(const OpenSSLHashValue& digest) {
  return MakeOctetStringAttribute(NID_pkcs9_messageDigest, digest.Bytes());
}

AutoX509Attribute MakeOctetStringAttribute(int nid, ConstData bytes) {
  return MakeOctetStringAttributeFrom(nid, MakeASN1OctetString(bytes));
}

AutoX509Attribute MakeOctetStringAttributeFrom(int nid, AutoASN1OctetString value) {
  return AttributeTaking(nid, V_ASN1_OCTET_STRING, value.release(), &FreeOctetString);
}

AutoX509Attribute MakeUTCTimeAttribute(int nid, AutoASN1Time time) {
  return AttributeTaking(nid, V_ASN1_UTCTIME, time.release(), &FreeTime);
}

AutoX509Attribute MakeIntendedSiteAttribute(ConstData siteName) {
  return MakeOctetStringAttribute(IntendedSiteNID(), siteName);
}

AutoX509AttributeStack NewX509AttributeStack() {
  AutoX509AttributeStack stack(reinterpret_cast<X509AttributeStack*>(Crypto::OPENSSL_sk_new_null()));
  if (!stack) throw CreateX509AttributeStackFailed();
  return stack;
}

void PushX509Attribute(X509AttributeStack* stack, AutoX509Attribute attribute) {
  if (stack == nullptr || Crypto::OPENSSL_sk_push(Raw(stack), attribute.get()) <= 0)
    throw X509_ATTRIBUTE_push_Failed();
  attribute.release();
}

AutoX509AttributeStack MakeSignedAttributes(const OpenSSLHashValue& digest, int contentNID, AutoASN1Time signingTime) {
  AutoX509AttributeStack stack = NewX509AttributeStack();
  PushX509Attribute(stack.get(), MakeContentTypeAttribute(contentNID));
  PushX509Attribute(stack.get(), MakeSigningTimeAttribute(std::move(signingTime)));
  PushX509Attribute(stack.get(), MakeMessageDigestAttribute(digest));
  return stack;
}

std::size_t X509AttributeStackDERSize(const X509AttributeStack* stack) {
  const int length =
      Crypto::ASN1_item_i2d(reinterpret_cast<const ASN1_VALUE*>(stack), nullptr, Crypto::PKCS7_ATTR_SIGN_it());
  if (length <= 0) throw X509AttributeStackWrittenSizeBoundFailed();
  return static_cast<std::size_t>(length);
}

void WriteX509AttributeStack(MutableData& output, const X509AttributeStack* stack) {
  const std::size_t size = X509AttributeStackDERSize(stack);
  if (output.Length() < size) throw DataOverflow();
  unsigned char* cursor = output.begin;
  if (Crypto::ASN1_item_i2d(reinterpret_cast<const ASN1_VALUE*>(stack), &cursor, Crypto::PKCS7_ATTR_SIGN_it()) <= 0)
    throw WriteX509AttributeStackFailed();
  output.begin = cursor;
}

void CheckIntendedSite(const PKCS7_SIGNER_INFO* signer, ConstData siteName, bool required) {
  RegisterIntendedSiteCopiers();
  if (signer == nullptr) throw GetORVIntendedSiteFailed();
  const ASN1_TYPE* value = Crypto::PKCS7_get_signed_attribute(signer, IntendedSiteNID());
  if (value != nullptr && Crypto::ASN1_TYPE_get(value) == V_ASN1_OCTET_STRING && value->value.octet_string != nullptr) {
    if (!ConstData::Equals(ASN1StringBytes(value->value.octet_string), siteName)) throw IntendedSiteDoesNotMatch();
    return;
  }
  if (required) throw IntendedSiteNotPresent();
}
