#include "Shared/Portable/Zendrel/OpenSSL/DigestRegistry.h"

#include "Shared/Portable/MIME/HashAlgorithmNames.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <mutex>

namespace {

struct RegisteredDigest {
  int nid;
  const evp_md_st* (*method)();
  // A failed registration leaves the flag unset, so the next request tries again.
  std::once_flag once;
  const evp_md_st* registered = nullptr;
};

RegisteredDigest registry[] = {
    {HashAlgorithms::MD5, Crypto::EVP_md5, {}},       {HashAlgorithms::SHA1, Crypto::EVP_sha1, {}},
    {HashAlgorithms::SHA224, Crypto::EVP_sha224, {}}, {HashAlgorithms::SHA256, Crypto::EVP_sha256, {}},
    {HashAlgorithms::SHA384, Crypto::EVP_sha384, {}}, {HashAlgorithms::SHA512, Crypto::EVP_sha512, {}},
};

}  // namespace

const evp_md_st* DigestByNID(int nid) {
  RequireOpenSSLInitialized();
  for (RegisteredDigest& digest : registry) {
    if (digest.nid != nid) continue;
    std::call_once(digest.once, [&digest] {
      const evp_md_st* method = digest.method();
      if (Crypto::EVP_add_digest(method) == 0) throw EVP_add_digest_Failed();
      digest.registered = method;
    });
    return digest.registered;
  }
  return nullptr;
}

const evp_md_st* DigestByName(UTF8Ref name) { return DigestByNID(HashAlgorithmFromMicalg(name)); }

const evp_md_st* SHA1DigestMethod() { return DigestByNID(HashAlgorithms::SHA1); }

const evp_md_st* SHA256DigestMethod() { return DigestByNID(HashAlgorithms::SHA256); }
