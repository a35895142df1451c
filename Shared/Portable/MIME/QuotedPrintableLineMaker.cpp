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
  pendingLength_ = 0;
  heldLength_ = 0;
  target_->Start(offset);
}

void QuotedPrintableLineMaker::AppendPending(ConstData bytes) noexcept {
  const std::size_t count = std::min(bytes.Length(), sizeof pendingEscape_ - pendingLength_);
  std::copy_n(bytes.begin, count, pendingEscape_ + pendingLength_);
  pendingLength_ += count;
}

void QuotedPrintableLineMaker::FlushPendingEscape() {
  if (pendingLength_ == 0) return;
  target_->ReceiveText(ConstData(pendingEscape_, pendingLength_));
  pendingLength_ = 0;
}

void QuotedPrintableLineMaker::HoldBlanks(ConstData blanks) noexcept {
  const std::size_t count = std::min(blanks.Length(), HeldBlankCapacity - heldLength_);
  std::copy_n(blanks.begin, count, held_ + heldLength_);
  heldLength_ += count;
}

void QuotedPrintableLineMaker::HoldTrailingEscape(ConstData& piece) {
  if (piece.Empty()) return;
  std::size_t held = 0;
  if (piece.end[-1] == '=')
    held = 1;
  else if (piece.Length() >= 2 && piece.end[-2] == '=' && IsHex(piece.end[-1]))
    held = 2;
  AppendPending(ConstData(piece.end - held, piece.end));
  piece.end -= held;
}

void QuotedPrintableLineMaker::CompletePendingEscape(ConstData& piece) {
  if (pendingLength_ == 0 || piece.Empty()) return;
  const std::uint8_t first = piece.begin[0];
  if (!IsHex(first)) {
    FlushPendingEscape();
    return;
  }
  if (pendingLength_ == 2) {
    const std::uint8_t byte = DecodeEscape(pendingEscape_[1], first);
    target_->ReceiveText(ConstData(&byte, 1));
    pendingLength_ = 0;
    piece.begin += 1;
  } else if (piece.Length() == 1) {
    AppendPending(ConstData(piece.begin, 1));
    piece.begin += 1;
  } else if (IsHex(piece.begin[1])) {
    const std::uint8_t byte = DecodeEscape(first, piece.begin[1]);
    target_->ReceiveText(ConstData(&byte, 1));
    pendingLength_ = 0;
    piece.begin += 2;
  } else {
    FlushPendingEscape();
  }
}

void QuotedPrintableLineMaker::DecodeEscapes(ConstData piece) {
  while (!piece.Empty()) {
    const std::uint8_t* p = piece.begin;
    while (p < piece.end && !(*p == '=' && piece.end - p >= 3 && IsHex(p[1]) && IsHex(p[2]))) ++p;
    target_->ReceiveText(ConstData(piece.begin, p));
    if (p == piece.end) return;
    const std::uint8_t byte = DecodeEscape(p[1], p[2]);
    target_->ReceiveText(ConstData(&byte, 1));
    piece.begin = p + 3;
  }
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
  if (heldLength_ != 0) {
    // Blanks came between: an escape cannot go on after them, and blanks the
    // line went on after are text.
    FlushPendingEscape();
    target_->ReceiveText(ConstData(held_, heldLength_));
    heldLength_ = 0;
  } else {
    CompletePendingEscape(rest);
  }
  HoldTrailingEscape(rest);
  DecodeEscapes(rest);
  HoldBlanks(blanks);
}

void QuotedPrintableLineMaker::EndLine(LineBreakOffsets lineBreak) {
  heldLength_ = 0;
  if (pendingLength_ == 1) {
    // A soft line break: the next line continues this one.
    pendingLength_ = 0;
    return;
  }
  FlushPendingEscape();
  target_->EndLine(lineBreak);
}

void QuotedPrintableLineMaker::End(std::uint64_t offset) {
  heldLength_ = 0;
  if (pendingLength_ == 1) pendingLength_ = 0;
  FlushPendingEscape();
  target_->End(offset);
}
