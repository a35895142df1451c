// Checked operations on keys: generation, copying, PEM reading and writing,
// and RSA public-key encryption. A private key leaves this layer only for the
// data-protection layer or a file that only its owner can read (0600).
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Holders.h"

using BIO = struct bio_st;
using EVP_CIPHER = struct evp_cipher_st;

AutoEVPKey NewEmptyKey();
// An RSA key of that many bits with the public exponent 65537.
AutoEVPKey GenerateRSAKey(int bits);
// A full copy through the DER encoding, not a new reference; null gives null.
AutoEVPKey DuplicatePrivateKey(const EVP_PKEY* key);

// Reads a PEM private key, decrypting it with the password when it is
// encrypted. A password longer than the library's buffer fails as a wrong one
// would. DisabledForFIPSReadFailed when FIPS mode refuses the key's algorithm.
AutoEVPKey ReadPrivateKey(BIO* bio, ConstData password);
// PKCS#8 PEM, encrypted with the cipher and password when a cipher is given.
void WritePrivateKey(BIO* bio, const EVP_PKEY* key, const EVP_CIPHER* cipher, ConstData password);

// Encrypts the input to the RSA key with OAEP padding into output.begin and
// moves output.begin past the result (the key size in bytes). At most the key
// size less 42 bytes can be encrypted.
void RSAPublicEncrypt(ConstData input, MutableData& output, EVP_PKEY* key);

// The key is not an RSA key.
class NotAnRSAPublicKey : public DebuggableException {};
// The input is longer than the key size less 42 bytes.
class RSAEncryptInputTooLong : public DebuggableException {};
// The output range is shorter than the key size.
class RSAEncryptOutputTooShort : public DebuggableException {};
