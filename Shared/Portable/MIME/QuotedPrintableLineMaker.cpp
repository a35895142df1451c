#include "Shared/Portable/MIME/QuotedPrintableLineMaker.h"

#include "Shared/Portable/Ascii/CharacterClass.h"

#include <algorithm>

namespace {

bool IsHex(std::uint8_t c) noexcept { return HexDigitSet().Contains(c); }

std::uint8_t DecodeEscape(std::uint8_t high, std::uint8_t low) noexcept {
  return static_cast<std::uint8_t>(HexDigitValue(high) << 4 | HexDigitValue(low));
}

}  // namespace

void QuotedPrintableLineMaker::Start(std::uint64_t offset) {
  carryLength_ = 0;
  heldLength_ = 0;
  target_->Start(offset);
}

void QuotedPrintableLineMaker::PassCarry() {
  target_->ReceiveText(ConstData(carry_, carryLength_));
  carryLength_ = 0;
}

void QuotedPrintableLineMaker::HoldBlanks(ConstData blanks) noexcept {
  const std::size_t count = std::min(blanks.Length(), HeldBlankCapacity - heldLength_);
  std::copy_n(blanks.begin, count, held_ + heldLength_);
  heldLength_ += count;
}

void QuotedPrintableLineMaker::PassDecoded(ConstData text) {
  const std::uint8_t* run = text.begin;
  const std::uint8_t* p = text.begin;
  while (p < text.end) {
    if (*p == '=' && text.end - p >= 3 && IsHex(p[1]) && IsHex(p[2])) {
      if (run != p) target_->ReceiveText(ConstData(run, p));
      const std::uint8_t byte = DecodeEscape(p[1], p[2]);
      target_->ReceiveText(ConstData(&byte, 1));
      p += 3;
      run = p;
    } else {
      ++p;
    }
  }
  if (run != p) target_->ReceiveText(ConstData(run, p));
}

void QuotedPrintableLineMaker::ReceiveText(ConstData text) {
  const std::uint8_t* restEnd = text.end;
  while (restEnd > text.begin && (restEnd[-1] == ' ' || restEnd[-1] == '\t')) --restEnd;
  const ConstData blanks(restEnd, text.end);
  ConstData rest(text.begin, restEnd);
  // Blanks alone may still be the end of the line: hold them.
  if (rest.Empty()) {
    HoldBlanks(blanks);
    return;
  }
  if (carryLength_ != 0) {
    if (heldLength_ == 0) {
      while (carryLength_ < 3 && !rest.Empty() && IsHex(*rest.begin)) carry_[carryLength_++] = *rest.begin++;
      if (carryLength_ == 3) {
        const std::uint8_t byte = DecodeEscape(carry_[1], carry_[2]);
        carryLength_ = 0;
        target_->ReceiveText(ConstData(&byte, 1));
      } else if (!rest.Empty()) {
        PassCarry();
      }
      // Otherwise the piece held only hex digits: the escape may go on in the next.
    } else {
      PassCarry();
    }
  }
  if (heldLength_ != 0) {
    // Blanks the line went on after are text.
    target_->ReceiveText(ConstData(held_, heldLength_));
    heldLength_ = 0;
  }
  if (!rest.Empty()) {
    std::size_t carried = 0;
    if (rest.end[-1] == '=')
      carried = 1;
    else if (rest.Length() >= 2 && rest.end[-2] == '=' && IsHex(rest.end[-1]))
      carried = 2;
    rest.end -= carried;
    std::copy_n(rest.end, carried, carry_);
    carryLength_ = carried;
    PassDecoded(rest);
  }
  HoldBlanks(blanks);
}

void QuotedPrintableLineMaker::EndLine(LineBreakOffsets lineBreak) {
  heldLength_ = 0;
  if (carryLength_ == 1) {
    // A soft line break: the next line continues this one.
    carryLength_ = 0;
    return;
  }
  if (carryLength_ != 0) PassCarry();
  target_->EndLine(lineBreak);
}

void QuotedPrintableLineMaker::End(std::uint64_t offset) {
  heldLength_ = 0;
  if (carryLength_ == 1) carryLength_ = 0;
  if (carryLength_ != 0) PassCarry();
  target_->End(offset);
}
