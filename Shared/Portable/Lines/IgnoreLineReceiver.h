// Discards every line stream. It holds no state, so the one process-wide
// instance may be shared by all threads.
#pragma once

#include "Shared/Portable/Lines/LineReceiver.h"

class IgnoreLineReceiver : public LineReceiver {
public:
  static IgnoreLineReceiver& Instance() noexcept;

  void Start(std::uint64_t offset) override;
  void ReceiveText(ConstData text) override;
  void EndLine(LineBreakOffsets lineBreak) override;
  void End(std::uint64_t offset) override;
};
