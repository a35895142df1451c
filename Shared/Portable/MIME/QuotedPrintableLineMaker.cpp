#include "Shared/Portable/MIME/QuotedPrintableLineMaker.h"

#include <algorithm>

void QuotedPrintableLineMaker::Start(std::uint64_t offset) {
  pending_.Clear();
  heldLength_ = 0;
  target_->Start(offset);
}

void QuotedPrintableLineMaker::FlushPendingEscape() {
  if (pending_.Empty()) return;
  target_->ReceiveText(pending_.Bytes());
  pending_.Clear();
}

void QuotedPrintableLineMaker::HoldBlanks(ConstData blanks) noexcept {
  const std::size_t count = std::min(blanks.Length(), HeldBlankCapacity - heldLength_);
  std::copy_n(blanks.begin, count, held_ + heldLength_);
  heldLength_ += count;
}

void QuotedPrintableLineMaker::HoldTrailingEscape(ConstData& piece) { pending_.HoldTrailing(piece); }

void QuotedPrintableLineMaker::CompletePendingEscape(ConstData& piece) {
  std::uint8_t byte = 0;
  switch (pending_.Complete(piece, byte)) {
    case PendingEscape::Completion::Decoded:
      target_->ReceiveText(ConstData(&byte, 1));
      break;
    case PendingEscape::Completion::Unmatched:
      FlushPendingEscape();
      break;
    case PendingEscape::Completion::Nothing:
    case PendingEscape::Completion::StillPending:
      break;
  }
}

void QuotedPrintableLineMaker::DecodeEscapes(ConstData piece) {
  while (!piece.Empty()) {
    const std::uint8_t* escape = FindHexEscape(piece);
    target_->ReceiveText(ConstData(piece.begin, escape));
    if (escape == piece.end) return;
    const std::uint8_t byte = DecodeHexEscape(escape[1], escape[2]);
    target_->ReceiveText(ConstData(&byte, 1));
    piece.begin = escape + 3;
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
  if (pending_.Bytes().Length() == 1) {
    // A soft line break: the next line continues this one.
    pending_.Clear();
    return;
  }
  FlushPendingEscape();
  target_->EndLine(lineBreak);
}

void QuotedPrintableLineMaker::End(std::uint64_t offset) {
  heldLength_ = 0;
  if (pending_.Bytes().Length() == 1) pending_.Clear();
  FlushPendingEscape();
  target_->End(offset);
}
