#include "Shared/Portable/Numbers/IntegerFormatting.h"

#include "Shared/Portable/Ascii/CharacterClass.h"

namespace {

template <std::size_t N>
FixedCapacityText<N> FormatDigits(std::uint64_t magnitude, bool negative, unsigned base, std::size_t minimumDigits) {
  const std::size_t sign = negative ? 1 : 0;
  if (minimumDigits > N - sign) ThrowConstDataCapacityExceeded();
  // 64 binary digits is the longest any base of 10 or 16 can need.
  char digits[64];
  char* start = digits + sizeof digits;
  std::size_t written = 0;
  while (magnitude != 0 || written < minimumDigits) {
    *--start = HexDigitCharacter(static_cast<unsigned>(magnitude % base));
    magnitude /= base;
    ++written;
  }
  FixedCapacityText<N> text;
  if (negative) text.Append('-');
  text.Append(UTF8Ref(start, digits + sizeof digits));
  return text;
}

// The magnitude of a signed value, exact for the most negative one.
std::uint64_t Magnitude(std::int64_t value) noexcept {
  const auto bits = static_cast<std::uint64_t>(value);
  return value < 0 ? 0 - bits : bits;
}

}  // namespace

FixedCapacityText<20> FormatDecimalU64(std::uint64_t value, std::size_t minimumDigits) {
  return FormatDigits<20>(value, false, 10, minimumDigits);
}
FixedCapacityText<10> FormatDecimalU32(std::uint32_t value, std::size_t minimumDigits) {
  return FormatDigits<10>(value, false, 10, minimumDigits);
}
FixedCapacityText<21> FormatDecimalI64(std::int64_t value, std::size_t minimumDigits) {
  return FormatDigits<21>(Magnitude(value), value < 0, 10, minimumDigits);
}
FixedCapacityText<11> FormatDecimalI32(std::int32_t value, std::size_t minimumDigits) {
  return FormatDigits<11>(Magnitude(value), value < 0, 10, minimumDigits);
}
FixedCapacityText<16> FormatHexU64(std::uint64_t value, std::size_t minimumDigits) {
  return FormatDigits<16>(value, false, 16, minimumDigits);
}
FixedCapacityText<8> FormatHexU32(std::uint32_t value, std::size_t minimumDigits) {
  return FormatDigits<8>(value, false, 16, minimumDigits);
}

AutoUString<UTF8> FormatSignedDecimalText(std::int64_t value) {
  return AutoUString<UTF8>(FormatDecimalI64(value, 1).Ref());
}
AutoUString<UTF8> FormatUnsignedDecimalText(std::uint64_t value) {
  return AutoUString<UTF8>(FormatDecimalU64(value, 1).Ref());
}
