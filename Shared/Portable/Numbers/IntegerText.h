// Formats an integer in a base from 2 to 36 (digits 0-9 then a-z) into a
// buffer of its own, without allocating. The text stays valid as long as the
// object; only a negative value shows its sign.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstddef>
#include <cstdint>

class IntegerText {
public:
  // A base outside 2..36 is a RequirementFailure.
  IntegerText(std::uint8_t value, unsigned base = 10);
  IntegerText(std::uint32_t value, unsigned base = 10);
  IntegerText(std::uint64_t value, unsigned base = 10);
  IntegerText(std::int64_t value, unsigned base = 10);
  IntegerText(const IntegerText&) = delete;
  IntegerText& operator=(const IntegerText&) = delete;

  // The digits, behind a "-" for a negative value.
  UTF8Ref GetText() const noexcept;
  AutoUString<UTF8> GetOwnedText() const { return AutoUString<UTF8>(GetText()); }
  // Puts "0" digits in front until there are at least `width` digits (the
  // sign is not counted); a width beyond the buffer stops at its capacity.
  void PadWithZeros(std::size_t width) noexcept;

private:
  static constexpr std::size_t Capacity = 76;

  void Format(std::uint64_t magnitude, unsigned base);

  char buffer_[Capacity];
  std::size_t first_ = Capacity;  // index of the first digit
  char sign_ = ' ';
  bool showSign_ = false;
};
