#include "Shared/Portable/Net/URLDecoder.h"

#include "Shared/Portable/Ascii/CharacterClass.h"

namespace {

bool IsHexDigit(std::uint8_t c) noexcept { return HexDigitSet().Contains(c); }

// Decoding never lengthens the text, so an output as long as the input
// always suffices and one Filter call consumes the whole input.
AutoUString<UTF8> Decode(ConstData bytes, bool finish) {
  AutoUString<UTF8> text;
  if (bytes.Empty()) return text;
  text.Reset(bytes.Length(), bytes.Length());
  MutableData output(text.Begin(), bytes.Length());
  URLDecoder decoder;
  decoder.Filter(bytes, output);
  if (finish) decoder.Finish(output);
  text.SetEnd(reinterpret_cast<char*>(output.begin));
  return text;
}

}  // namespace

void URLDecoder::Filter(ConstData& input, MutableData& output) {
  for (;;) {
    switch (state_) {
      case State::Copying:
        while (!input.Empty() && *input.begin != '%') {
          if (output.Empty()) return;
          *output.begin++ = *input.begin++;
        }
        if (input.Empty()) return;
        ++input.begin;
        state_ = State::PercentRead;
        break;
      case State::PercentRead:
        if (input.Empty()) return;
        if (IsHexDigit(*input.begin)) {
          held_ = *input.begin++;
          state_ = State::DigitRead;
        } else {
          // Not an escape: the "%" stands for itself and the byte is copied.
          if (output.Empty()) return;
          *output.begin++ = '%';
          state_ = State::Copying;
        }
        break;
      case State::DigitRead:
        if (input.Empty() || output.Empty()) return;
        if (IsHexDigit(*input.begin)) {
          *output.begin++ = static_cast<std::uint8_t>((HexDigitValue(held_) << 4) | HexDigitValue(*input.begin++));
          state_ = State::Copying;
        } else {
          *output.begin++ = '%';
          state_ = State::HeldByteDue;
        }
        break;
      case State::HeldByteDue:
        if (output.Empty()) return;
        *output.begin++ = held_;
        state_ = State::Copying;
        break;
    }
  }
}

void URLDecoder::Finish(MutableData& output) {
  if (state_ == State::Copying || output.Empty()) return;
  if (state_ == State::PercentRead) {
    *output.begin++ = '%';
    state_ = State::Copying;
    return;
  }
  if (state_ == State::DigitRead) {
    *output.begin++ = '%';
    state_ = State::HeldByteDue;
    if (output.Empty()) return;
  }
  *output.begin++ = held_;
  state_ = State::Copying;
}

AutoUString<UTF8> URLDecode(ConstData bytes) { return Decode(bytes, true); }

AutoUString<UTF8> URLDecodeText(ConstData bytes) { return Decode(bytes, false); }

void URLDecodeInto(ConstData bytes, MutableData& output) {
  URLDecoder decoder;
  decoder.Filter(bytes, output);
  decoder.Finish(output);
}

std::size_t URLDecodedLength(ConstData bytes) noexcept {
  std::size_t length = 0;
  const std::uint8_t* p = bytes.begin;
  while (bytes.end - p > 2) {
    p += (*p == '%' && IsHexDigit(p[1]) && IsHexDigit(p[2])) ? 3 : 1;
    ++length;
  }
  return length + static_cast<std::size_t>(bytes.end > p ? bytes.end - p : 0);
}
