// Checked operations on library PKCS#7 objects of type enveloped data: the
// content cipher, the recipients, and the BIO chains through which content is
// encrypted into the object's form or decrypted out of it.
#pragma once

#include "Shared/Portable/Zendrel/OpenSSL/AutoBIO.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Holders.h"

using PKCS7 = struct pkcs7_st;
using EVP_CIPHER = struct evp_cipher_st;

// PKCS7SetCipherFailed.
void SetPKCS7Cipher(PKCS7* p7, const EVP_CIPHER* cipher);
// PKCS7AddRecipientFailed.
void AddPKCS7Recipient(PKCS7* p7, X509* certificate);
// Draws a fresh content key and IV, encrypts the key for every recipient and
// returns the cipher BIO in front of the output, which the chain then owns.
// PKCS7DataInitFailed, the output freed.
AutoBIOChain PKCS7DataInit(PKCS7* p7, AutoBIO output);
// Decrypts the content key of the certificate's recipient info with the key
// and returns the cipher BIO in front of the input, which the chain then owns.
// PKCS7DataDecodeFailed, the input freed.
AutoBIOChain PKCS7DataDecode(PKCS7* p7, EVP_PKEY* key, AutoBIO input, X509* certificate);
