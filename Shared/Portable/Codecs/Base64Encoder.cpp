#include "Shared/Portable/Codecs/Base64Encoder.h"

#include "Shared/Portable/Codecs/FilterToString.h"
#include "Shared/Portable/Text/TextExceptions.h"

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

// Writes the character of the top 6 held bits and drops them.
void Base64Encoder::Emit(MutableData& output) noexcept {
  bitCount_ = static_cast<std::uint8_t>(bitCount_ - 6);
  *output.begin++ = static_cast<std::uint8_t>(Alphabet[(bits_ >> bitCount_) & 0x3f]);
  bits_ &= (1u << bitCount_) - 1;
}

void Base64Encoder::Filter(ConstData& input, MutableData& output) {
  for (;;) {
    while (bitCount_ >= 6) {
      if (output.Empty()) return;
      Emit(output);
    }
    if (input.Empty() || output.Empty()) return;
    bits_ = (bits_ << 8) | *input.begin++;
    bitCount_ = static_cast<std::uint8_t>(bitCount_ + 8);
  }
}

void Base64Encoder::Finish(MutableData& output) {
  if (bitCount_ == 0) return;
  // The held bits are the end of a whole number of bytes, so bitCount_ % 6 is
  // 0, 2 (one byte in the last group: "==") or 4 (two bytes: "=").
  const std::size_t rest = bitCount_ % 6;
  const std::size_t padding = rest == 2 ? 2 : rest == 4 ? 1 : 0;
  const std::size_t needed = (bitCount_ + 5) / 6 + padding;
  if (output.Length() < needed) throw DataOverflow();
  while (bitCount_ >= 6) Emit(output);
  if (bitCount_ > 0) {
    bits_ <<= 6 - bitCount_;
    bitCount_ = 6;
    Emit(output);
  }
  for (std::size_t i = 0; i < padding; ++i) *output.begin++ = '=';
}

std::string Base64EncodeText(ConstData bytes) {
  Base64Encoder encoder;
  return FilterToStdString(bytes, encoder);
}
