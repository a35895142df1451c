#include "Shared/Portable/Zendrel/OpenSSL/HashAlgorithmSettings.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/MIME/HashAlgorithmNames.h"
#include "Shared/Portable/Zendrel/OpenSSL/DigestRegistry.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashValue.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <string_view>

InvalidHashAlgorithmName::InvalidHashAlgorithmName(UTF8Ref name)
    : ExceptionPL(FormatUString("Invalid hash algorithm name ({name})", name).Ref()) {}

bool IsUsableHashAlgorithm(UTF8Ref name) noexcept {
  if (!IsKnownHashAlgorithmName(name)) return false;
  try {
    return Crypto::EVP_get_digestbyname(name.ToStdString().c_str()) != nullptr;
  } catch (const OpenSSLNotInitialized&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

HashAlgorithmList::HashAlgorithmList(std::initializer_list<std::string_view> names) {
  for (const std::string_view name : names) Add(UTF8Ref(name));
}

void HashAlgorithmList::Add(UTF8Ref name) {
  if (!IsKnownHashAlgorithmName(name)) throw InvalidHashAlgorithmName(name);
  names_.push_back(name.ToStdString());
}

bool HashAlgorithmList::SameAlgorithms(const HashAlgorithmList& other) const noexcept {
  if (names_.size() != other.names_.size()) return false;
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (HashAlgorithmFromMicalg(UTF8Ref(names_[i])) != HashAlgorithmFromMicalg(UTF8Ref(other.names_[i]))) return false;
  return true;
}

bool HashAlgorithmList::Contains(UTF8Ref name) const noexcept { return PreferenceIndex(name) != NotFound; }

std::size_t HashAlgorithmList::PreferenceIndex(UTF8Ref name) const noexcept {
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (EqualsIgnoringCase(UTF8Ref(names_[i]), name)) return i;
  return NotFound;
}

bool HashAlgorithmList::PreferHash(UTF8Ref text, bool strictlyBetter, std::size_t& currentIndex) const noexcept {
  const std::string_view whole = text.View();
  const UTF8Ref algorithm(whole.substr(0, whole.find(':')));
  if (algorithm.Empty()) return false;
  const std::size_t index = PreferenceIndex(algorithm);
  if (index == NotFound) return false;
  if (strictlyBetter ? index >= currentIndex : index < currentIndex) return false;
  if (!IsUsableHashAlgorithm(algorithm)) return false;
  currentIndex = index;
  return true;
}

std::string StrongestUsableHashAlgorithm(const HashAlgorithmList& list) {
  const std::vector<std::string>& names = list.Names();
  for (auto name = names.rbegin(); name != names.rend(); ++name)
    if (IsUsableHashAlgorithm(UTF8Ref(*name))) return *name;
  return "sha1";
}

HashAlgorithmSettings& HashAlgorithmSettings::Instance() {
  static HashAlgorithmSettings settings;
  return settings;
}

HashAlgorithmSettings::HashAlgorithmSettings()
    : downloadAlgorithms_{"sha256", "sha1"}, signatureAlgorithms_{"sha256", "sha1"} {}

void HashAlgorithmSettings::Set(const std::vector<std::string>& downloadNames,
                                const std::vector<std::string>& signatureNames) {
  HashAlgorithmList downloads;
  for (const std::string& name : downloadNames)
    if (IsUsableHashAlgorithm(UTF8Ref(name))) downloads.Add(UTF8Ref(name));
  // A signature over an MD5 digest proves nothing: MD5 collisions are cheap.
  HashAlgorithmList signatures;
  for (const std::string& name : signatureNames)
    if (IsUsableHashAlgorithm(UTF8Ref(name)) && HashAlgorithmFromMicalg(UTF8Ref(name)) != HashAlgorithms::MD5)
      signatures.Add(UTF8Ref(name));
  const std::lock_guard guard(lock_);
  downloadAlgorithms_ = std::move(downloads);
  signatureAlgorithms_ = std::move(signatures);
}

HashAlgorithmList HashAlgorithmSettings::DownloadAlgorithms() const {
  const std::lock_guard guard(lock_);
  return downloadAlgorithms_;
}

HashAlgorithmList HashAlgorithmSettings::SignatureAlgorithms() const {
  const std::lock_guard guard(lock_);
  return signatureAlgorithms_;
}

bool HashAlgorithmSettings::IsSignatureAlgorithm(UTF8Ref name) const { return SignatureAlgorithms().Contains(name); }

bool HashAlgorithmSettings::IsSignatureHash(const OpenSSLHashValue& value) const {
  return value.HasAlgorithm() && IsSignatureAlgorithm(value.AlgorithmName());
}

const OpenSSLHashValue* HashAlgorithmSettings::ChooseHash(const HashAlgorithmList& allowed,
                                                          std::span<const OpenSSLHashValue> candidates) {
  for (const std::string& name : allowed.Names()) {
    const UTF8Ref wanted(name);
    for (const OpenSSLHashValue& candidate : candidates)
      if (candidate.HasAlgorithm() && EqualsIgnoringCase(candidate.AlgorithmName(), wanted) &&
          IsUsableHashAlgorithm(wanted))
        return &candidate;
  }
  return nullptr;
}

const evp_md_st* AuthorizedDigestMethod(const OpenSSLHashValue& value) {
  const int algorithm = value.Algorithm();
  return HashAlgorithmSettings::Instance().IsSignatureHash(value) ? DigestByNID(algorithm) : nullptr;
}
