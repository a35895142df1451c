#include "Shared/Portable/Numbers/ByteSize.h"

#include "Shared/Portable/Ascii/CharacterClass.h"
#include "Shared/Portable/Numbers/FloatingPointParsing.h"

#include <limits>

namespace {

// The multiplier of a unit suffix; anything in front of it is ignored, so
// "1.5MB" is one megabyte.
double UnitMultiplier(UTF8Ref text) noexcept {
  if (text.Length() <= 2) return 1;
  const UTF8Ref suffix(text.end - 2, text.end);
  if (suffix == UTF8Ref("KB")) return 1024.0;
  if (suffix == UTF8Ref("MB")) return 1024.0 * 1024;
  if (suffix == UTF8Ref("GB")) return 1024.0 * 1024 * 1024;
  if (suffix == UTF8Ref("TB")) return 1024.0 * 1024 * 1024 * 1024;
  return 1;
}

}  // namespace

std::uint64_t ParseByteSize(UTF8Ref text) {
  const char* digitsEnd = text.begin;
  while (digitsEnd < text.end && DecimalDigitSet().Contains(static_cast<unsigned char>(*digitsEnd))) ++digitsEnd;
  if (digitsEnd == text.begin) return 0;
  // A run of digits always parses.
  const double size = ParseFloatingPoint(UTF8Ref(text.begin, digitsEnd)).value * UnitMultiplier(text);
  constexpr double limit = 18446744073709551616.0;  // 2^64
  if (size >= limit) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(size);
}
