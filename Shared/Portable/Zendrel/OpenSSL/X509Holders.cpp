#include "Shared/Portable/Zendrel/OpenSSL/X509Holders.h"

#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

void FreeX509(X509* certificate) noexcept {
  if (certificate != nullptr) Crypto::X509_free(certificate);
}

void FreeEVPKey(EVP_PKEY* key) noexcept {
  if (key != nullptr) Crypto::EVP_PKEY_free(key);
}

void FreeASN1Integer(ASN1_INTEGER* integer) noexcept {
  if (integer != nullptr) Crypto::ASN1_INTEGER_free(integer);
}
