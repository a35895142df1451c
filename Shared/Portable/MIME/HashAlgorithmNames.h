// The digest algorithms the system knows, identified as the cryptographic
// library identifies them (its NIDs), and how their names are read. Names are
// read without regard to ASCII case; the written names are lower case.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/UStringRef.h"

namespace HashAlgorithms {
inline constexpr int None = 0;
inline constexpr int MD5 = 4;
inline constexpr int SHA1 = 64;
inline constexpr int SHA256 = 672;
inline constexpr int SHA384 = 673;
inline constexpr int SHA512 = 674;
inline constexpr int SHA224 = 675;
}  // namespace HashAlgorithms

// A name was asked for an identifier that is not one of the six algorithms.
class InvalidHashAlgorithmNID : public ExceptionPL {
public:
  explicit InvalidHashAlgorithmNID(int nid);
};

// The algorithm a MIME "micalg"-style name stands for: "md5", "sha1",
// "sha-256" and the like, optionally after one "pgp-" or "rsa-" prefix;
// HashAlgorithms::None for anything else.
int HashAlgorithmFromMicalg(UTF8Ref name) noexcept;
bool IsKnownHashAlgorithmName(UTF8Ref name) noexcept;
// "md5", "sha1", "sha224", "sha256", "sha384" or "sha512".
UTF8Ref HashAlgorithmName(int nid);
bool IsSupportedHashAlgorithm(int nid) noexcept;
