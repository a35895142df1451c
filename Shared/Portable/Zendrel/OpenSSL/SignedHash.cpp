#include "Shared/Portable/Zendrel/OpenSSL/SignedHash.h"

#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <limits>
#include <memory>

namespace {

struct DigestContextDeleter {
  void operator()(evp_md_ctx_st* context) const noexcept { Crypto::EVP_MD_CTX_free(context); }
};
using AutoDigestContext = std::unique_ptr<evp_md_ctx_st, DigestContextDeleter>;

// A context that has digested the whole range, or null when a step failed.
// Since OpenSSL 3 the key's type picks its signature scheme (DSA, ECDSA or
// RSA) from the one digest method, so no separate DSS1 or ECDSA method is
// swapped in.
AutoDigestContext DigestRange(ConstData range, const EVP_MD* digest) {
  AutoDigestContext context(Crypto::EVP_MD_CTX_new());
  if (!context || Crypto::EVP_DigestInit_ex(context.get(), digest, nullptr) != 1 ||
      Crypto::EVP_DigestUpdate(context.get(), range.begin, range.Length()) != 1)
    return nullptr;
  return context;
}

}  // namespace

void MakeSignedHash(ConstData range, const EVP_MD* digest, EVP_PKEY* key, MutableData& output) {
  const int maximum = key != nullptr ? Crypto::EVP_PKEY_get_size(key) : 0;
  if (maximum <= 0 || output.Length() < static_cast<std::size_t>(maximum)) throw MakeSignedHashFailed();
  AutoDigestContext context = DigestRange(range, digest);
  if (!context) throw MakeSignedHashFailed();
  unsigned int length = 0;
  if (Crypto::EVP_SignFinal(context.get(), output.begin, &length, key) != 1) throw MakeSignedHashFailed();
  output.begin += length;
}

void VerifySignedHash(ConstData range, ConstData signature, const EVP_MD* digest, EVP_PKEY* key) {
  if (signature.Length() > std::numeric_limits<unsigned int>::max()) throw VerifySignedHashFailed();
  AutoDigestContext context = DigestRange(range, digest);
  if (!context) throw VerifySignedHashFailed();
  if (Crypto::EVP_VerifyFinal(context.get(), signature.begin, static_cast<unsigned int>(signature.Length()), key) !=
      1)
    throw VerifySignedHashFailed();
}
