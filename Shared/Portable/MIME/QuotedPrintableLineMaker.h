// Decodes quoted-printable body lines for a LineReceiver: "=" and two hex
// digits (either case) become the byte they encode, blanks at the end of a
// line are dropped, and a line ending in "=" is joined to the next (a soft
// line break). Malformed escapes pass on as they stand. Lines may arrive in
// any pieces; an escape cut between pieces decodes the same.
#pragma once

#include "Shared/Portable/Lines/LineReceiver.h"
#include "Shared/Portable/MIME/PendingEscape.h"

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

  // The decoding steps ReceiveText runs, in this order, over a piece of line
  // text without its trailing blanks; each narrows the piece to what is left.
  // They hand the target nothing but ReceiveText calls, in input order.
  //
  // Joins the pending escape with the first bytes of the piece and passes the
  // decoded byte, or passes the pending bytes on as text when the piece does
  // not continue them; a lone hex digit after "=" stays pending.
  void CompletePendingEscape(ConstData& piece);
  // Sets aside an escape cut off at the end of the piece: a last "=", or "="
  // and one hex digit.
  void HoldTrailingEscape(ConstData& piece);
  // Passes the pending bytes, if any, on as literal text.
  void FlushPendingEscape();
  // Passes the text between escapes and each decoded byte as pieces of their
  // own (an empty text piece before an escape that opens the piece); a
  // malformed escape passes on unchanged.
  void DecodeEscapes(ConstData piece);

private:
  void HoldBlanks(ConstData blanks) noexcept;

  LineReceiver* target_ = nullptr;
  PendingEscape pending_;
  std::uint8_t held_[HeldBlankCapacity] = {};
  std::size_t heldLength_ = 0;
};
