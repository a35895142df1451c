// Raw signatures of a byte range with a private key, and their check. The
// range is digested with the given method and the digest signed as the key's
// type signs (RSA, DSA or EC). A signature is valid only when the library
// says so outright: a library error counts as an invalid signature.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"

using EVP_MD = struct evp_md_st;
using EVP_PKEY = struct evp_pkey_st;

// Signs the range into output.begin and moves output.begin past the
// signature. MakeSignedHashFailed, before anything is signed, when the room
// left is smaller than the key's largest signature; also when a library step
// fails.
void MakeSignedHash(ConstData range, const EVP_MD* digest, EVP_PKEY* key, MutableData& output);

// Returns when the signature of the range is valid for the public key;
// VerifySignedHashFailed otherwise.
void VerifySignedHash(ConstData range, ConstData signature, const EVP_MD* digest, EVP_PKEY* key);
