#include "Shared/Portable/MIME/MultipartBoundaryMaker.h"

void MultipartBoundaryMaker::Init(ConstData boundary, MultipartBoundaryReceiver& target) noexcept {
  target_ = &target;
  MutableData room(delimiter_, DelimiterCapacity);
  for (ConstData piece : {ConstData("--"), boundary, ConstData("--")}) CopyIntoRange(piece, room);
  delimiterLength_ = static_cast<std::size_t>(room.begin - delimiter_);
}

void MultipartBoundaryMaker::Start(std::uint64_t offset) {
  matched_ = 0;
  line_ = LineState::Matching;
  breakHeld_ = false;
  closed_ = false;
  heldBreak_ = {offset, offset};
  target_->Start(offset);
}

void MultipartBoundaryMaker::BecomeOrdinary() {
  line_ = LineState::Ordinary;
  if (breakHeld_) {
    breakHeld_ = false;
    target_->LineBreak(heldBreak_);
  }
  // The bytes matched so far are the line's first bytes.
  if (matched_ != 0) target_->Text(ConstData(delimiter_, matched_));
}

void MultipartBoundaryMaker::ReceiveText(ConstData text) {
  switch (line_) {
    case LineState::Ordinary:
    case LineState::Unexamined:
      target_->Text(text);
      return;
    case LineState::Delimiter:
      return;
    case LineState::Matching:
      break;
  }
  const std::uint8_t* p = text.begin;
  while (p < text.end && matched_ < delimiterLength_ && *p == delimiter_[matched_]) {
    ++p;
    ++matched_;
  }
  if (!(p < text.end)) return;  // the piece matched as far as it goes
  // At most the closing "--" unmatched: the line begins with "--" and the whole boundary.
  if (delimiterLength_ - matched_ <= 2) {
    line_ = LineState::Delimiter;
    return;
  }
  BecomeOrdinary();
  target_->Text(ConstData(p, text.end));
}

void MultipartBoundaryMaker::FinishLine(LineBreakOffsets lineBreak, bool atEnd) {
  if (line_ == LineState::Matching) {
    if (delimiterLength_ - matched_ > 2)
      BecomeOrdinary();
    else
      line_ = LineState::Delimiter;
  }
  switch (line_) {
    case LineState::Ordinary:
      // Held until the next line proves not to be a delimiter; the end of the
      // stream has no break to hold.
      if (!atEnd) {
        breakHeld_ = true;
        heldBreak_ = lineBreak;
      }
      break;
    case LineState::Delimiter: {
      const BoundaryOffsets offsets{heldBreak_.begin, lineBreak.end};
      breakHeld_ = false;
      heldBreak_ = {lineBreak.end, lineBreak.end};
      if (matched_ == delimiterLength_) {
        closed_ = true;
        target_->CloseBoundary(offsets);
      } else {
        target_->Boundary(offsets);
      }
      break;
    }
    case LineState::Unexamined:
      if (!atEnd) target_->LineBreak(lineBreak);
      break;
    case LineState::Matching:
      break;
  }
  matched_ = 0;
  line_ = closed_ ? LineState::Unexamined : LineState::Matching;
}

void MultipartBoundaryMaker::EndLine(LineBreakOffsets lineBreak) { FinishLine(lineBreak, false); }

void MultipartBoundaryMaker::End(std::uint64_t offset) {
  FinishLine({offset, offset}, true);
  target_->End(offset);
}
