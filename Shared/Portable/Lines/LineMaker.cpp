#include "Shared/Portable/Lines/LineMaker.h"

namespace {

constexpr std::uint8_t CR = '\r';
constexpr std::uint8_t LF = '\n';

const std::uint8_t* FindBreak(const std::uint8_t* from, const std::uint8_t* to) noexcept {
  while (from < to && *from != CR && *from != LF) ++from;
  return from;
}

}  // namespace

void LineMaker::Start() {
  offset_ = 0;
  pendingBreak_ = 0;
  target_->Start(0);
}

void LineMaker::Receive(ConstData range) {
  const std::uint8_t* at = range.begin;
  const std::uint8_t* const end = range.end;
  while (at < end) {
    if (pendingBreak_ != 0) {
      std::uint64_t length = 1;
      if ((pendingBreak_ == CR && *at == LF) || (pendingBreak_ == LF && *at == CR)) {
        length = 2;
        ++at;
      }
      pendingBreak_ = 0;
      target_->EndLine({offset_, offset_ + length});
      offset_ += length;
      continue;
    }
    const std::uint8_t* const lineBreak = FindBreak(at, end);
    if (lineBreak != at) {
      target_->ReceiveText(ConstData(at, lineBreak));
      offset_ += static_cast<std::uint64_t>(lineBreak - at);
    }
    if (lineBreak == end) break;
    pendingBreak_ = *lineBreak;
    at = lineBreak + 1;
  }
}

void LineMaker::End() {
  if (pendingBreak_ != 0) {
    pendingBreak_ = 0;
    target_->EndLine({offset_, offset_ + 1});
    ++offset_;
  }
  target_->End(offset_);
}
