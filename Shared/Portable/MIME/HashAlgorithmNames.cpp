#include "Shared/Portable/MIME/HashAlgorithmNames.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"

#include <string_view>

namespace {

struct NamedAlgorithm {
  int nid;
  std::string_view name;
};

constexpr NamedAlgorithm Algorithms[] = {
    {HashAlgorithms::MD5, "md5"},       {HashAlgorithms::SHA1, "sha1"},     {HashAlgorithms::SHA224, "sha224"},
    {HashAlgorithms::SHA256, "sha256"}, {HashAlgorithms::SHA384, "sha384"}, {HashAlgorithms::SHA512, "sha512"},
};

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) noexcept {
  return text.size() >= prefix.size() && EqualsIgnoringCase(UTF8Ref(text.substr(0, prefix.size())), UTF8Ref(prefix));
}

}  // namespace

InvalidHashAlgorithmNID::InvalidHashAlgorithmNID(int nid)
    : ExceptionPL(FormatUString("Invalid hash algorithm NID ({nid})", FormatDecimalI32(nid, 1)).Ref()) {}

int HashAlgorithmFromMicalg(UTF8Ref name) noexcept {
  std::string_view rest = name.View();
  if (rest.size() > 3 && (StartsWithIgnoringCase(rest, "pgp-") || StartsWithIgnoringCase(rest, "rsa-")))
    rest.remove_prefix(4);
  if (rest.empty()) return HashAlgorithms::None;
  if (EqualsIgnoringCase(UTF8Ref(rest), UTF8Ref("md5"))) return HashAlgorithms::MD5;
  if (!StartsWithIgnoringCase(rest, "sha")) return HashAlgorithms::None;
  rest.remove_prefix(3);
  if (!rest.empty() && rest.front() == '-') rest.remove_prefix(1);
  if (rest == "1") return HashAlgorithms::SHA1;
  if (rest == "224") return HashAlgorithms::SHA224;
  if (rest == "256") return HashAlgorithms::SHA256;
  if (rest == "384") return HashAlgorithms::SHA384;
  if (rest == "512") return HashAlgorithms::SHA512;
  return HashAlgorithms::None;
}

bool IsKnownHashAlgorithmName(UTF8Ref name) noexcept { return HashAlgorithmFromMicalg(name) != HashAlgorithms::None; }

UTF8Ref HashAlgorithmName(int nid) {
  for (const NamedAlgorithm& algorithm : Algorithms)
    if (algorithm.nid == nid) return UTF8Ref(algorithm.name);
  throw InvalidHashAlgorithmNID(nid);
}

bool IsSupportedHashAlgorithm(int nid) noexcept {
  for (const NamedAlgorithm& algorithm : Algorithms)
    if (algorithm.nid == nid) return true;
  return false;
}
