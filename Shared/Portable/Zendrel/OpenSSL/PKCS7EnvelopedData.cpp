#include "Shared/Portable/Zendrel/OpenSSL/PKCS7EnvelopedData.h"

#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

void SetPKCS7Cipher(PKCS7* p7, const EVP_CIPHER* cipher) {
  if (Crypto::PKCS7_set_cipher(p7, cipher) <= 0) throw PKCS7SetCipherFailed();
}

void AddPKCS7Recipient(PKCS7* p7, X509* certificate) {
  if (Crypto::PKCS7_add_recipient(p7, certificate) == nullptr) throw PKCS7AddRecipientFailed();
}

AutoBIOChain PKCS7DataInit(PKCS7* p7, AutoBIO output) {
  bio_st* chain = Crypto::PKCS7_dataInit(p7, output.get());
  if (chain == nullptr) throw PKCS7DataInitFailed();
  output.release();
  return AutoBIOChain(chain);
}

AutoBIOChain PKCS7DataDecode(PKCS7* p7, EVP_PKEY* key, AutoBIO input, X509* certificate) {
  bio_st* chain = Crypto::PKCS7_dataDecode(p7, key, input.get(), certificate);
  if (chain == nullptr) throw PKCS7DataDecodeFailed();
  input.release();
  return AutoBIOChain(chain);
}
