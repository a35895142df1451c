// Collects a line stream into a list of UTF-8 lines that the caller owns.
// Start empties the list; End always appends the line in progress, so a
// stream that ends with a break yields a last, empty line, and an empty
// stream one empty line. Set the list (SetTarget) before Start.
#pragma once

#include "Shared/Portable/Lines/LineReceiver.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <vector>

class LineListMaker : public LineReceiver {
public:
  using LineList = std::vector<CopiedUString<UTF8>>;

  LineListMaker() noexcept = default;

  void SetTarget(LineList* target) noexcept { target_ = target; }

  void Start(std::uint64_t offset) override;
  void ReceiveText(ConstData text) override;
  void EndLine(LineBreakOffsets lineBreak) override;
  void End(std::uint64_t offset) override;

  // Appends text to the line in progress, as ReceiveText does.
  void Append(UTF8Ref text);

private:
  void FinishLine();

  AutoUString<UTF8> line_;
  LineList* target_ = nullptr;
};
