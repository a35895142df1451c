// The library's digest methods for the six supported algorithms, each
// registered with the library once per process on its first request, by
// whichever thread asks first. Every request requires the library to be
// initialised (OpenSSLNotInitialized otherwise).
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

struct evp_md_st;

// Null for any NID but the six. EVP_add_digest_Failed when registering fails.
const evp_md_st* DigestByNID(int nid);
// DigestByNID of the algorithm the name stands for (HashAlgorithmFromMicalg).
const evp_md_st* DigestByName(UTF8Ref name);
const evp_md_st* SHA1DigestMethod();
const evp_md_st* SHA256DigestMethod();
