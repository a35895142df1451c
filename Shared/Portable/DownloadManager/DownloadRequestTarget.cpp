#include "Shared/Portable/DownloadManager/DownloadRequestTarget.h"

#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Net/URLCharacterSets.h"
#include "Shared/Portable/Net/URLComparison.h"
#include "Shared/Portable/Net/URLEncoder.h"

#include <algorithm>
#include <utility>

namespace {

// -1, 0 or 1 for two optional values: present before absent, then by value.
template <class T>
int CompareOptional(const std::optional<T>& a, const std::optional<T>& b) noexcept {
  if (a && b) return *a < *b ? -1 : (*b < *a ? 1 : 0);
  if (a) return -1;
  if (b) return 1;
  return 0;
}

// Lists that differ only in their algorithms tell nothing apart. Lower-case
// hexadecimal text orders as the digest bytes do.
int CompareHashes(const std::vector<DownloadHashItem>& a, const std::vector<DownloadHashItem>& b) noexcept {
  if (a == b) return 0;
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const int order = a[i].value.compare(b[i].value);
    if (order != 0) return order < 0 ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return 0;
}

std::string DecimalOrNull(const std::optional<std::uint64_t>& value) {
  return value ? std::to_string(*value) : std::string("null");
}

}  // namespace

DownloadRequestTarget::DownloadRequestTarget(std::optional<std::uint32_t> actionID_,
                                             std::optional<std::uint32_t> index_,
                                             std::vector<DownloadHashItem> hashes_,
                                             std::optional<std::uint64_t> size_, std::optional<std::string> url_)
    : actionID(actionID_), index(index_), url(std::move(url_)), hashes(std::move(hashes_)), size(size_) {
  if (!IsURLRequest() && !IsIndexed() && !IsDynamic()) throw NotADownloadRequestTarget();
}

DownloadRequestTarget MakeURLRequestTarget(std::uint32_t actionID) {
  return DownloadRequestTarget(actionID, std::nullopt, {}, std::nullopt, std::nullopt);
}

DownloadRequestTarget MakeIndexedDownloadTarget(std::uint32_t actionID, std::uint32_t downloadIndex, std::string url,
                                                std::optional<DownloadHashItem> hash,
                                                std::optional<std::uint64_t> size) {
  std::vector<DownloadHashItem> hashes;
  if (hash) hashes.push_back(std::move(*hash));
  return DownloadRequestTarget(actionID, downloadIndex, std::move(hashes), size, std::move(url));
}

DownloadRequestTarget MakeDynamicDownloadTarget(std::uint32_t actionID, DownloadHashItem hash, std::uint64_t size,
                                                std::string url) {
  return DownloadRequestTarget(actionID, std::nullopt, {std::move(hash)}, size, std::move(url));
}

bool operator<(const DownloadRequestTarget& a, const DownloadRequestTarget& b) noexcept {
  if (const int order = CompareOptional(a.actionID, b.actionID)) return order < 0;
  if (const int order = CompareHashes(a.hashes, b.hashes)) return order < 0;
  if (const int order = CompareOptional(a.size, b.size)) return order < 0;
  if (const int order = CompareOptional(a.index, b.index)) return order < 0;
  if (a.url && b.url) return URLTextLess(UTF8Ref(*a.url), UTF8Ref(*b.url));
  return a.url.has_value() && !b.url.has_value();
}

std::string DescribeDownload(const DownloadRequestTarget& target) {
  const auto firstSHA1 = std::find_if(target.hashes.begin(), target.hashes.end(),
                                      [](const DownloadHashItem& hash) { return hash.algorithm == "sha1"; });
  const bool sha1Given = firstSHA1 != target.hashes.end() && !firstSHA1->value.empty();
  const std::string actionID = DecimalOrNull(target.actionID);
  const std::string index = DecimalOrNull(target.index);
  const std::string size = DecimalOrNull(target.size);
  const AutoUString<UTF8> url =
      target.url ? URLEncode(ConstData(*target.url), URLUnreservedSet()) : AutoUString<UTF8>(UTF8Ref("null"));
  std::string text =
      FormatUString("aid={id},index={idx}", UTF8Ref(actionID), UTF8Ref(index)).ToStdString();
  text += sha1Given ? FormatUString(",{alg}={hash}", UTF8Ref("sha1"), UTF8Ref(firstSHA1->value)).ToStdString()
                    : std::string(",sha1=null");
  text += FormatUString(",size={size},url={url}", UTF8Ref(size), url.Ref()).ToStdString();
  for (auto hash = target.hashes.begin(); hash != target.hashes.end(); ++hash) {
    if (hash == firstSHA1 || hash->value.empty()) continue;
    text += FormatUString(",{alg}={hash}", UTF8Ref(hash->algorithm), UTF8Ref(hash->value)).ToStdString();
  }
  return text;
}

std::string DownloadTargetFileName(const DownloadRequestTarget& target) {
  const std::string actionID = DecimalOrNull(target.actionID);
  if (target.index) return "indexed_" + actionID + "_" + std::to_string(*target.index);
  if (!target.hashes.empty() && target.url) return "dynamic_" + target.hashes.front().value;
  return "urlrequest_" + actionID;
}
