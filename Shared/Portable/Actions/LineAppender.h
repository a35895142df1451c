// Appends the lines of one stream to another stream that is already open: text
// and line ends pass on, Start and End are dropped. Line ends pass with an
// empty break, since offsets of the inner stream mean nothing in the outer.
#pragma once

#include "Shared/Portable/Lines/LineReceiver.h"

class LineAppender : public LineReceiver {
public:
  // The target is not owned.
  explicit LineAppender(LineReceiver& target) noexcept : target_(&target) {}

  void Start(std::uint64_t offset) override;
  void ReceiveText(ConstData text) override;
  void EndLine(LineBreakOffsets lineBreak) override;
  void End(std::uint64_t offset) override;

private:
  LineReceiver* target_;
};
