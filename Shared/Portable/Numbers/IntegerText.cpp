#include "Shared/Portable/Numbers/IntegerText.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"

IntegerText::IntegerText(std::uint8_t value, unsigned base) : IntegerText(static_cast<std::uint64_t>(value), base) {}

IntegerText::IntegerText(std::uint32_t value, unsigned base) : IntegerText(static_cast<std::uint64_t>(value), base) {}

IntegerText::IntegerText(std::uint64_t value, unsigned base) {
  sign_ = value == 0 ? ' ' : '+';
  Format(value, base);
}

IntegerText::IntegerText(std::int64_t value, unsigned base) {
  if (value < 0) {
    sign_ = '-';
    showSign_ = true;
    // Negating in unsigned arithmetic keeps the most negative value whole.
    Format(0 - static_cast<std::uint64_t>(value), base);
  } else {
    sign_ = value == 0 ? ' ' : '+';
    Format(static_cast<std::uint64_t>(value), base);
  }
}

void IntegerText::Format(std::uint64_t magnitude, unsigned base) {
  ORV_REQUIRE(base >= 2 && base <= 36);
  // Keep one byte in front free for the sign.
  do {
    const auto digit = static_cast<unsigned>(magnitude % base);
    buffer_[--first_] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + (digit - 10));
    magnitude /= base;
  } while (magnitude != 0);
  buffer_[first_ - 1] = sign_;
}

UTF8Ref IntegerText::GetText() const noexcept {
  // The sign always sits in the byte in front of the digits.
  const std::size_t start = showSign_ ? first_ - 1 : first_;
  return UTF8Ref(buffer_ + start, buffer_ + Capacity);
}

void IntegerText::PadWithZeros(std::size_t width) noexcept {
  // One byte stays free for the sign.
  const std::size_t most = Capacity - 1;
  if (width > most) width = most;
  while (Capacity - first_ < width) buffer_[--first_] = '0';
  buffer_[first_ - 1] = sign_;
}
