// Turns lines back into bytes: each line's text followed by a fixed separator
// in place of its break; a last line without a break gets none. It copies
// nothing, so the separator's bytes must outlive the flattener. End releases
// the target: bind it again (Init) before the next stream.
#pragma once

#include "Shared/Portable/Lines/LineReceiver.h"

class DataReceiver;

class LineFlattener : public LineReceiver {
public:
  LineFlattener() noexcept = default;
  LineFlattener(ConstData separator, DataReceiver& target) noexcept { Init(separator, target); }

  void Init(ConstData separator, DataReceiver& target) noexcept;

  void Start(std::uint64_t offset) override;
  void ReceiveText(ConstData text) override;
  void EndLine(LineBreakOffsets lineBreak) override;
  void End(std::uint64_t offset) override;

private:
  ConstData separator_;
  DataReceiver* target_ = nullptr;
};
