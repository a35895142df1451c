// What one requested download stands for: an action, optionally the number of
// one of its downloads, its URL, the hashes that identify its content and its
// size. Three kinds are told apart by which fields are present, and the
// checking constructor accepts no other combination; targets are values,
// ordered by action, hashes, size, index and URL (equivalent URLs equal).
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct DownloadHashItem {
  std::string algorithm;  // lower case, "sha1", "sha256"
  std::string value;      // lower-case hexadecimal

  friend auto operator<=>(const DownloadHashItem&, const DownloadHashItem&) = default;
};

struct DownloadError {
  enum Type : std::int32_t { DownloadWhitelistFailure = 0, RemovedFromCache = 1, Generic = 2 };

  Type type = Generic;
  std::string text;

  friend bool operator==(const DownloadError&, const DownloadError&) = default;
};

// The fields are none of the three kinds of target.
class NotADownloadRequestTarget : public DebuggableException {};

struct DownloadRequestTarget {
  std::optional<std::uint32_t> actionID;
  std::optional<std::uint32_t> index;
  std::optional<std::string> url;
  std::vector<DownloadHashItem> hashes;
  std::optional<std::uint64_t> size;

  // No field set: a value to fill in, not yet a target of any kind.
  DownloadRequestTarget() = default;
  // NotADownloadRequestTarget unless the fields make one of the three kinds.
  DownloadRequestTarget(std::optional<std::uint32_t> actionID, std::optional<std::uint32_t> index,
                        std::vector<DownloadHashItem> hashes, std::optional<std::uint64_t> size,
                        std::optional<std::string> url);

  bool IsURLRequest() const noexcept { return actionID && !index && !url && hashes.empty() && !size; }
  bool IsIndexed() const noexcept { return actionID && index && url; }
  bool IsDynamic() const noexcept { return actionID && !index && url && !hashes.empty() && size; }

  friend bool operator==(const DownloadRequestTarget&, const DownloadRequestTarget&) = default;
  // Present values before absent ones, smaller numbers first; hash lists that
  // differ compare by their digests, position by position, the shorter first.
  friend bool operator<(const DownloadRequestTarget& a, const DownloadRequestTarget& b) noexcept;
};

// The action's URL-request file: the action ID and nothing else.
DownloadRequestTarget MakeURLRequestTarget(std::uint32_t actionID);
// The download of that index in the action's script, with no or one hash.
DownloadRequestTarget MakeIndexedDownloadTarget(std::uint32_t actionID, std::uint32_t downloadIndex, std::string url,
                                                std::optional<DownloadHashItem> hash = std::nullopt,
                                                std::optional<std::uint64_t> size = std::nullopt);
// A download named by its hash.
DownloadRequestTarget MakeDynamicDownloadTarget(std::uint32_t actionID, DownloadHashItem hash, std::uint64_t size,
                                                std::string url);

// The text that names a download in log lines and status texts:
// "aid={id},index={index},sha1={hex},size={size},url={percent-encoded URL}",
// then ",{algorithm}={hex}" for every other hash; an absent field is "null".
std::string DescribeDownload(const DownloadRequestTarget& target);

// The name of a target's file in the download directory: "urlrequest_{id}",
// "indexed_{id}_{index}" or "dynamic_{hash value}".
std::string DownloadTargetFileName(const DownloadRequestTarget& target);
