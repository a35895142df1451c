// The digest algorithms this deployment allows, one list for downloads and
// one for signatures, held once per process and guarded by one lock; readers
// get copies. Both lists are "sha256", "sha1" until Set replaces them, and
// only names the library can compute are ever kept; MD5 is never kept for
// signatures.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstddef>
#include <initializer_list>
#include <limits>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class OpenSSLHashValue;
struct evp_md_st;

// A caller refused an algorithm name that no supported algorithm goes by.
class InvalidHashAlgorithmName : public ExceptionPL {
public:
  explicit InvalidHashAlgorithmName(UTF8Ref name);
};

// Whether the name is one of the supported algorithms and the library has a
// digest of that name; false while the library is not initialised.
bool IsUsableHashAlgorithm(UTF8Ref name) noexcept;

// Algorithm names in order of preference, compared without regard to ASCII
// case.
class HashAlgorithmList {
public:
  static constexpr std::size_t NotFound = std::numeric_limits<std::size_t>::max();

  HashAlgorithmList() = default;
  // Adds each name in turn.
  HashAlgorithmList(std::initializer_list<std::string_view> names);

  // InvalidHashAlgorithmName for a name that stands for no supported algorithm.
  void Add(UTF8Ref name);

  // Same length, and position by position names of the same algorithm
  // ("SHA-256" and "sha256" are the same).
  bool SameAlgorithms(const HashAlgorithmList& other) const noexcept;
  bool Contains(UTF8Ref name) const noexcept;
  // The position of the first entry equal to the name, or NotFound.
  std::size_t PreferenceIndex(UTF8Ref name) const noexcept;
  // Whether the algorithm of "algorithm:digest" (or a bare algorithm) is in
  // the list, usable, and placed better than currentIndex: strictly before it
  // when strictlyBetter is set, at or after it otherwise. Then currentIndex
  // becomes its position.
  bool PreferHash(UTF8Ref text, bool strictlyBetter, std::size_t& currentIndex) const noexcept;

  const std::vector<std::string>& Names() const noexcept { return names_; }
  std::size_t Size() const noexcept { return names_.size(); }
  bool Empty() const noexcept { return names_.empty(); }
  bool operator==(const HashAlgorithmList& other) const = default;

private:
  std::vector<std::string> names_;
};

// The last usable name of the list; "sha1" when none is usable.
std::string StrongestUsableHashAlgorithm(const HashAlgorithmList& list);

class HashAlgorithmSettings {
public:
  static HashAlgorithmSettings& Instance();

  // Replaces both lists with the usable names of each, in their order; other
  // names (and MD5 among the signature names) are dropped, and a list may end
  // up empty.
  void Set(const std::vector<std::string>& downloadNames, const std::vector<std::string>& signatureNames);
  HashAlgorithmList DownloadAlgorithms() const;
  HashAlgorithmList SignatureAlgorithms() const;

  bool IsSignatureAlgorithm(UTF8Ref name) const;
  // False for a value without an algorithm.
  bool IsSignatureHash(const OpenSSLHashValue& value) const;

  // The first candidate, in the order of the allowed names and then of the
  // candidates, whose algorithm is that allowed name and usable; null when
  // none is. Candidates without an algorithm are passed over.
  static const OpenSSLHashValue* ChooseHash(const HashAlgorithmList& allowed,
                                            std::span<const OpenSSLHashValue> candidates);

private:
  HashAlgorithmSettings();

  mutable std::mutex lock_;
  HashAlgorithmList downloadAlgorithms_;
  HashAlgorithmList signatureAlgorithms_;
};

// The digest method of the value's algorithm when the deployment accepts it
// for signatures, else null. OpenSSLNoAlgorithm for a value without one.
const evp_md_st* AuthorizedDigestMethod(const OpenSSLHashValue& value);
