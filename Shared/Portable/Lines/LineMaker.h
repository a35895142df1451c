// Cuts a byte stream into lines for a LineReceiver. CR, LF, CR LF and LF CR
// each end one line; CR CR and LF LF end two. A break is reported only once
// the byte after it is seen (or at End), so the lines are the same however the
// stream is split into chunks. Text is passed on without copying.
#pragma once

#include "Shared/Portable/Lines/LineReceiver.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"

#include <cstdint>

class LineMaker : public DataReceiver {
public:
  LineMaker() noexcept = default;
  explicit LineMaker(LineReceiver& target) noexcept : target_(&target) {}

  // The receiver of the lines; set it before Start. It is not owned.
  void SetTarget(LineReceiver& target) noexcept { target_ = &target; }

  void Start() override;
  void Receive(ConstData range) override;
  void End() override;

private:
  LineReceiver* target_ = nullptr;
  std::uint64_t offset_ = 0;
  std::uint8_t pendingBreak_ = 0;  // CR or LF not yet reported, or 0
};
