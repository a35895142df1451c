#include "Shared/Portable/Codecs/HexEncoder.h"

#include "Shared/Portable/Codecs/FilterToString.h"
#include "Shared/Portable/Text/TextExceptions.h"

#include <algorithm>

namespace {

constexpr char Digits[] = "0123456789abcdef";

}  // namespace

void HexEncoder::Filter(ConstData& input, MutableData& output) {
  if (pendingDigit_ != 0) {
    // Without room the digit stays pending; nothing else may be written first.
    if (output.Empty()) return;
    *output.begin++ = static_cast<std::uint8_t>(pendingDigit_);
    pendingDigit_ = 0;
  }
  const std::size_t n = std::min(input.Length(), output.Length() / 2);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t byte = *input.begin++;
    *output.begin++ = static_cast<std::uint8_t>(Digits[byte >> 4]);
    *output.begin++ = static_cast<std::uint8_t>(Digits[byte & 0x0f]);
  }
  if (!input.Empty() && output.Length() == 1) {
    const std::uint8_t byte = *input.begin++;
    *output.begin++ = static_cast<std::uint8_t>(Digits[byte >> 4]);
    pendingDigit_ = Digits[byte & 0x0f];
  }
}

void HexEncoder::Finish(MutableData& output) {
  if (pendingDigit_ == 0) return;
  if (output.Empty()) throw DataOverflow();
  *output.begin++ = static_cast<std::uint8_t>(pendingDigit_);
  pendingDigit_ = 0;
}

std::string HexEncodeBytes(ConstData bytes) {
  HexEncoder encoder;
  return FilterToStdString(bytes, encoder);
}

AutoUString<UTF8> HexEncodeText(ConstData bytes) {
  HexEncoder encoder;
  return FilterToUTF8Text(bytes, encoder);
}
