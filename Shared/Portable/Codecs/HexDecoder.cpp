#include "Shared/Portable/Codecs/HexDecoder.h"

#include "Shared/Portable/Codecs/FilterToString.h"

namespace {

// The digit itself; raises for anything that is not a hexadecimal digit.
char TakeDigit(ConstData& input) {
  const char c = static_cast<char>(*input.begin++);
  if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) return c;
  throw InvalidHexDigit();
}

std::uint8_t ValueOf(char digit) noexcept {
  if (digit <= '9') return static_cast<std::uint8_t>(digit - '0');
  if (digit <= 'F') return static_cast<std::uint8_t>(digit - 'A' + 10);
  return static_cast<std::uint8_t>(digit - 'a' + 10);
}

}  // namespace

void HexDecoder::Filter(ConstData& input, MutableData& output) {
  if (pendingDigit_ == 0) {
    if (input.Empty()) return;
    pendingDigit_ = TakeDigit(input);
  }
  while (!output.Empty() && !input.Empty()) {
    const char second = TakeDigit(input);
    *output.begin++ = static_cast<std::uint8_t>(ValueOf(pendingDigit_) * 16 + ValueOf(second));
    if (input.Empty()) {
      pendingDigit_ = 0;
      return;
    }
    pendingDigit_ = TakeDigit(input);
  }
}

void HexDecoder::Finish(MutableData& output) {
  (void)output;
  if (pendingDigit_ != 0) throw InvalidHexDigit();
}

std::string HexDecodeBytes(UTF8Ref text) {
  HexDecoder decoder;
  return FilterToStdString(text.AsData(), decoder);
}
