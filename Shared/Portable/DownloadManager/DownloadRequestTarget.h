// What one requested download stands for: an action, optionally the number of
// one of its downloads, its URL, the hashes that identify its content and its
// size. Three kinds are told apart by which fields are present; targets are
// values, ordered field by field.
#pragma once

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

struct DownloadRequestTarget {
  std::uint32_t actionID = 0;
  std::optional<std::uint32_t> index;
  std::optional<std::string> url;
  std::vector<DownloadHashItem> hashes;
  std::optional<std::uint64_t> size;

  // The action's URL-request file: the action ID and nothing else.
  static DownloadRequestTarget URLRequest(std::uint32_t actionID);
  static DownloadRequestTarget Indexed(std::uint32_t actionID, std::uint32_t index, std::string url,
                                       std::vector<DownloadHashItem> hashes = {},
                                       std::optional<std::uint64_t> size = std::nullopt);
  static DownloadRequestTarget Dynamic(std::uint32_t actionID, std::string url, std::vector<DownloadHashItem> hashes,
                                       std::uint64_t size);

  bool IsURLRequest() const noexcept { return !index && !url && hashes.empty() && !size; }
  bool IsIndexed() const noexcept { return index.has_value() && url.has_value(); }
  bool IsDynamic() const noexcept { return !index && url && !hashes.empty() && size; }

  friend auto operator<=>(const DownloadRequestTarget&, const DownloadRequestTarget&) = default;
};

// The text of a target for log lines: "action 12", "action 12 download 3 (url)",
// "action 12 dynamic sha1:ab.. (url)".
std::string DescribeDownloadTarget(const DownloadRequestTarget& target);

// The name of a target's file in the download directory: "urlrequest_{id}",
// "indexed_{id}_{index}" or "dynamic_{hash value}".
std::string DownloadTargetFileName(const DownloadRequestTarget& target);
