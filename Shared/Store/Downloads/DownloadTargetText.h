// The one-line text forms of download requests between relays and servers. A
// target line is "key=value" items separated by ",", read by position: action
// ID, download index, a digest under the algorithm its key names, size,
// percent-encoded URL, then further digests; "null" is an absent value. A
// status line names a target and its state. Any fault of a target line raises
// NotADownloadRequestTarget.
#pragma once

#include "Shared/Portable/DownloadManager/DownloadRequestTarget.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>
#include <optional>
#include <string>

// A target line names one algorithm twice.
class DownloadRequestTargetHashAlgorithmsNotUnique : public NotADownloadRequestTarget {};

DownloadRequestTarget ParseDownloadRequestTargetText(UTF8Ref line);

// The state of one requested download as the answer reports it.
struct DownloadTargetStatus {
  static constexpr std::int32_t Available = 0;
  static constexpr std::int32_t InProcess = 1;

  // Takes the target's first hash, its action ID and its index.
  DownloadTargetStatus(const DownloadRequestTarget& target, std::int32_t state);

  std::optional<DownloadHashItem> hash;
  std::optional<std::uint32_t> actionID;
  std::optional<std::uint32_t> downloadIndex;
  // Available, InProcess, or any other value for an unknown state.
  std::int32_t state = 0;
};

// "aid={id},index={index},{algorithm}={hex},status={Available|InProcess|Unknown}",
// with "null" for an absent ID or index and "hash=null" for no hash.
std::string FormatDownloadTargetStatus(const DownloadTargetStatus& status);
