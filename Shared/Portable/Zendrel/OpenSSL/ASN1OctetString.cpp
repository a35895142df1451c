#include "Shared/Portable/Zendrel/OpenSSL/ASN1OctetString.h"

#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <climits>

void FreeASN1OctetString(ASN1_OCTET_STRING* string) noexcept {
  if (string != nullptr) Crypto::ASN1_OCTET_STRING_free(string);
}

AutoASN1OctetString NewASN1OctetString() {
  AutoASN1OctetString string(Crypto::ASN1_OCTET_STRING_new());
  if (!string) throw NewASN1OctetStringFailed();
  return string;
}

AutoASN1OctetString MakeASN1OctetString(ConstData bytes) {
  AutoASN1OctetString string = NewASN1OctetString();
  SetASN1OctetString(string.get(), bytes);
  return string;
}

void SetASN1OctetString(ASN1_OCTET_STRING* string, ConstData bytes) {
  if (bytes.Length() > static_cast<std::size_t>(INT_MAX) ||
      Crypto::ASN1_OCTET_STRING_set(string, bytes.begin, static_cast<int>(bytes.Length())) != 1)
    throw ASN1OctetStringSetFailed();
}

AutoASN1OctetString DuplicateASN1OctetString(const ASN1_OCTET_STRING* string) {
  AutoASN1OctetString copy(Crypto::ASN1_OCTET_STRING_dup(string));
  if (!copy) throw DuplicateASN1OctetStringFailed();
  return copy;
}

ConstData ASN1StringBytes(const ASN1_STRING* string) {
  if (string == nullptr) return {};
  const int length = Crypto::ASN1_STRING_length(string);
  if (length <= 0) return {};
  return ConstData(Crypto::ASN1_STRING_get0_data(string), static_cast<std::size_t>(length));
}
