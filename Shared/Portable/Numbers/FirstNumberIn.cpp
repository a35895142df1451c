#include "Shared/Portable/Numbers/FirstNumberIn.h"

#include "Shared/Portable/Ascii/CharacterClass.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"

namespace {

// The first run of digits, or an empty range.
UTF8Ref FirstDigitRun(UTF8Ref text) noexcept {
  const CharacterClass& digits = DecimalDigitSet();
  const char* p = text.begin;
  while (p < text.end && !digits.Contains(static_cast<unsigned char>(*p))) ++p;
  const char* runEnd = p;
  while (runEnd < text.end && digits.Contains(static_cast<unsigned char>(*runEnd))) ++runEnd;
  return UTF8Ref(p, runEnd);
}

}  // namespace

std::int64_t FirstNumberIn(UTF8Ref text) {
  const UTF8Ref run = FirstDigitRun(text);
  return run.Empty() ? 0 : ParseSigned64(run);
}

std::int32_t FirstNumberIn32(UTF8Ref text) {
  const UTF8Ref run = FirstDigitRun(text);
  return run.Empty() ? 0 : ParseSigned32(run);
}
