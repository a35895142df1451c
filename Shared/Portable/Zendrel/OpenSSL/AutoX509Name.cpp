#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Name.h"

#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <openssl/asn1.h>

#include <climits>

void FreeX509Name(X509_name_st* name) noexcept {
  if (name != nullptr) Crypto::X509_NAME_free(name);
}

AutoX509Name NewX509Name() {
  AutoX509Name name(Crypto::X509_NAME_new());
  if (!name) throw CreateX509_NAME_Failed();
  return name;
}

void AddX509NameEntry(X509_name_st* name, int nid, UTF8Ref text, int set) {
  const std::string_view bytes = text.View();
  if (bytes.size() > INT_MAX) throw AddX509_NAME_Entry_Failed();
  if (Crypto::X509_NAME_add_entry_by_NID(name, nid, MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(bytes.data()),
                                         static_cast<int>(bytes.size()), -1, set) == 0)
    throw AddX509_NAME_Entry_Failed();
}

ConstData X509NameEntryText(const X509_name_st* name, int nid) {
  if (name == nullptr) return {};
  const int index = Crypto::X509_NAME_get_index_by_NID(name, nid, -1);
  if (index < 0) return {};
  const asn1_string_st* text = Crypto::X509_NAME_ENTRY_get_data(Crypto::X509_NAME_get_entry(name, index));
  if (text == nullptr) return {};
  const int length = Crypto::ASN1_STRING_length(text);
  return ConstData(Crypto::ASN1_STRING_get0_data(text), length > 0 ? static_cast<std::size_t>(length) : 0);
}
