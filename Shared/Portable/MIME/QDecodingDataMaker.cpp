#include "Shared/Portable/MIME/QDecodingDataMaker.h"

#include "Shared/Portable/Ascii/CharacterClass.h"

#include <algorithm>

namespace {

bool IsHex(std::uint8_t c) noexcept { return HexDigitSet().Contains(c); }

std::uint8_t DecodeEscape(std::uint8_t high, std::uint8_t low) noexcept {
  return static_cast<std::uint8_t>(HexDigitValue(high) << 4 | HexDigitValue(low));
}

}  // namespace

void QDecodingDataMaker::Start() {
  carryLength_ = 0;
  target_->Start();
}

void QDecodingDataMaker::PassCarry() {
  target_->Receive(ConstData(carry_, carryLength_));
  carryLength_ = 0;
}

void QDecodingDataMaker::Receive(ConstData range) {
  if (carryLength_ != 0) {
    while (carryLength_ < 3 && !range.Empty() && IsHex(*range.begin)) carry_[carryLength_++] = *range.begin++;
    if (carryLength_ == 3) {
      const std::uint8_t byte = DecodeEscape(carry_[1], carry_[2]);
      carryLength_ = 0;
      target_->Receive(ConstData(&byte, 1));
    } else if (range.Empty()) {
      return;  // only hex digits so far: the escape may go on in the next chunk
    } else {
      PassCarry();
    }
  }
  const std::uint8_t* run = range.begin;
  const std::uint8_t* p = range.begin;
  const auto passRun = [&] {
    if (run != p) target_->Receive(ConstData(run, p));
  };
  while (p < range.end) {
    if (*p == '_') {
      passRun();
      target_->Receive(ConstData(" "));
      run = ++p;
    } else if (*p != '=') {
      ++p;
    } else if (range.end - p >= 3) {
      if (IsHex(p[1]) && IsHex(p[2])) {
        passRun();
        const std::uint8_t byte = DecodeEscape(p[1], p[2]);
        target_->Receive(ConstData(&byte, 1));
        p += 3;
        run = p;
      } else {
        ++p;
      }
    } else if (range.end - p == 1 || IsHex(p[1])) {
      // "=" or "=" and one digit at the end: the next chunk may complete it.
      passRun();
      carryLength_ = static_cast<std::size_t>(range.end - p);
      std::copy(p, range.end, carry_);
      return;
    } else {
      ++p;
    }
  }
  passRun();
}

void QDecodingDataMaker::End() {
  if (carryLength_ != 0) PassCarry();
  target_->End();
}
