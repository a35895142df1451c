// Decodes quoted-printable body lines for a LineReceiver: "=" and two hex
// digits (either case) become the byte they encode, blanks at the end of a
// line are dropped, and a line ending in "=" is joined to the next (a soft
// line break). Malformed escapes pass on as they stand. Lines may arrive in
// any pieces; an escape cut between pieces decodes the same.
#pragma once

#include "Shared/Portable/Lines/LineReceiver.h"

#include <cstddef>
#include <cstdint>

class QuotedPrintableLineMaker : public LineReceiver {
public:
  // Blanks held at the end of a piece until the line proves to go on; more
  // are dropped.
  static constexpr std::size_t HeldBlankCapacity = 80;

  QuotedPrintableLineMaker() noexcept = default;
  explicit QuotedPrintableLineMaker(LineReceiver& target) noexcept : target_(&target) {}

  // The receiver of the decoded lines; set it before Start.
  void SetTarget(LineReceiver& target) noexcept { target_ = &target; }

  void Start(std::uint64_t offset) override;
  void ReceiveText(ConstData text) override;
  void EndLine(LineBreakOffsets lineBreak) override;
  void End(std::uint64_t offset) override;

private:
  void PassDecoded(ConstData text);
  void PassCarry();
  void HoldBlanks(ConstData blanks) noexcept;

  LineReceiver* target_ = nullptr;
  // "=" or "=" and one hex digit that ended a piece.
  std::uint8_t carry_[3] = {};
  std::size_t carryLength_ = 0;
  std::uint8_t held_[HeldBlankCapacity] = {};
  std::size_t heldLength_ = 0;
};
