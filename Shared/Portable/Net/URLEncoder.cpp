#include "Shared/Portable/Net/URLEncoder.h"

#include "Shared/Portable/Ascii/CharacterClass.h"

namespace {

std::size_t EncodedLength(ConstData bytes, const CharacterClass& unescaped) noexcept {
  std::size_t length = bytes.Length();
  for (const std::uint8_t* p = bytes.begin; p < bytes.end; ++p)
    if (!unescaped.Contains(*p)) length += 2;
  return length;
}

// Runs the encoder over the whole input into an output of exactly the encoded
// length, so one Filter call completes.
void EncodeInto(ConstData bytes, const CharacterClass& unescaped, MutableData output) {
  URLEncoder encoder(unescaped);
  encoder.Filter(bytes, output);
}

}  // namespace

void URLEncoder::Filter(ConstData& input, MutableData& output) {
  while (!output.Empty()) {
    switch (state_) {
      case State::Idle:
        if (input.Empty()) return;
        byte_ = *input.begin++;
        if (unescaped_.Contains(byte_)) {
          *output.begin++ = byte_;
        } else {
          *output.begin++ = '%';
          state_ = State::BothDigitsDue;
        }
        break;
      case State::BothDigitsDue:
        *output.begin++ = static_cast<std::uint8_t>(HexDigitCharacter(byte_ >> 4));
        state_ = State::LowDigitDue;
        break;
      case State::LowDigitDue:
        *output.begin++ = static_cast<std::uint8_t>(HexDigitCharacter(byte_));
        state_ = State::Idle;
        break;
    }
  }
}

void URLEncoder::Finish(MutableData& output) {
  ConstData nothing;
  Filter(nothing, output);
}

AutoUString<UTF8> URLEncode(ConstData bytes, const CharacterClass& unescaped) {
  AutoUString<UTF8> text;
  const std::size_t length = EncodedLength(bytes, unescaped);
  if (length == 0) return text;
  text.Reset(length, length);
  EncodeInto(bytes, unescaped, MutableData(text.Begin(), length));
  return text;
}

std::string URLEncodeToStdString(ConstData bytes, const CharacterClass& unescaped) {
  std::string text(EncodedLength(bytes, unescaped), '\0');
  EncodeInto(bytes, unescaped, MutableData(text.data(), text.size()));
  return text;
}

bool IsURLEncodedWithin(ConstData bytes, const CharacterClass& unescaped) noexcept {
  for (const std::uint8_t* p = bytes.begin; p < bytes.end; ++p)
    if (*p != '%' && !unescaped.Contains(*p)) return false;
  return true;
}
