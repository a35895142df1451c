#include "Shared/Portable/Zendrel/OpenSSL/X509Extensions.h"

#include "Shared/Portable/Zendrel/OpenSSL/ASN1SetTemplates.h"
#include "Shared/Portable/Zendrel/OpenSSL/ASN1Values.h"
#include "Shared/Portable/Zendrel/OpenSSL/ObjectRegistry.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

// Types and constants only.
#include <openssl/x509v3.h>

namespace {

const ASN1_ITEM* CRLInfoItem() { return Crypto::X509_CRL_INFO_it(); }

// A method record for a value whose encoding an ASN.1 item describes; the
// library's handlers of the item make, free, decode and encode it.
int RegisterItemExtension(X509V3_EXT_METHOD& method, int nid, ASN1_ITEM_EXP* item) {
  method.ext_nid = nid;
  method.ext_flags = 0;
  method.it = item;
  return RegisterExtensionType(&method);
}

}  // namespace

void FreeX509Extension(X509_EXTENSION* extension) noexcept {
  if (extension != nullptr) Crypto::X509_EXTENSION_free(extension);
}

int RegisterExtensionType(X509V3_EXT_METHOD* method) {
  if (Crypto::X509V3_EXT_add(method) != 1) throw RegisterX509ExtensionType_Failed();
  return method->ext_nid;
}

int CRLSupportingCertificatesExtensionNID() {
  static X509V3_EXT_METHOD method{};
  static const int nid = RegisterItemExtension(method, CRLSupportingCertificatesNID(), &CertificateSetItem);
  return nid;
}

int IndirectRevocationListExtensionNID() {
  static X509V3_EXT_METHOD method{};
  static const int nid = RegisterItemExtension(method, IndirectRevocationListNID(), &CRLInfoItem);
  return nid;
}

AutoX509Extension MakeX509Extension(int nid, bool critical, void* value) {
  AutoX509Extension extension(Crypto::X509V3_EXT_i2d(nid, critical ? 1 : 0, value));
  if (!extension) throw MakeX509Extension_Failed();
  return extension;
}

AutoX509Extension MakeAuthorityKeyIDExtension(AUTHORITY_KEYID* keyId) {
  return MakeX509Extension(NID_authority_key_identifier, false, keyId);
}

AutoX509Extension MakeKeyUsageExtension(std::uint32_t mask) {
  AutoASN1BitString bits = NewASN1BitString();
  for (int n = 31; n >= 0; --n)
    if ((mask >> n) & 1U) SetASN1BitStringBit(bits.get(), n, true);
  return MakeX509Extension(NID_key_usage, true, bits.get());
}
