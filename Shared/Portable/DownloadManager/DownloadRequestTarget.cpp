#include "Shared/Portable/DownloadManager/DownloadRequestTarget.h"

#include <utility>

DownloadRequestTarget DownloadRequestTarget::URLRequest(std::uint32_t actionID) {
  DownloadRequestTarget target;
  target.actionID = actionID;
  return target;
}

DownloadRequestTarget DownloadRequestTarget::Indexed(std::uint32_t actionID, std::uint32_t index, std::string url,
                                                     std::vector<DownloadHashItem> hashes,
                                                     std::optional<std::uint64_t> size) {
  DownloadRequestTarget target;
  target.actionID = actionID;
  target.index = index;
  target.url = std::move(url);
  target.hashes = std::move(hashes);
  target.size = size;
  return target;
}

DownloadRequestTarget DownloadRequestTarget::Dynamic(std::uint32_t actionID, std::string url,
                                                     std::vector<DownloadHashItem> hashes, std::uint64_t size) {
  DownloadRequestTarget target;
  target.actionID = actionID;
  target.url = std::move(url);
  target.hashes = std::move(hashes);
  target.size = size;
  return target;
}

std::string DescribeDownloadTarget(const DownloadRequestTarget& target) {
  std::string text = "action " + std::to_string(target.actionID);
  if (target.index) text += " download " + std::to_string(*target.index);
  if (!target.index && target.url) text += " dynamic";
  for (const auto& hash : target.hashes) text += " " + hash.algorithm + ":" + hash.value;
  if (target.url) text += " (" + *target.url + ")";
  return text;
}

std::string DownloadTargetFileName(const DownloadRequestTarget& target) {
  if (target.index) return "indexed_" + std::to_string(target.actionID) + "_" + std::to_string(*target.index);
  if (!target.hashes.empty() && target.url) return "dynamic_" + target.hashes.front().value;
  return "urlrequest_" + std::to_string(target.actionID);
}
