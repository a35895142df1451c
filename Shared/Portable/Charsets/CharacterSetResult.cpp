#include "Shared/Portable/Charsets/CharacterSetResult.h"

#include "Shared/Portable/Numbers/IntegerFormatting.h"

#include <unicode/utf8.h>
#include <unicode/utypes.h>

#include <cstdint>

namespace {

template <class Units>
AutoUString<UTF8> EscapedUnits(const Units& units, std::size_t digits) {
  AutoUString<UTF8> text;
  text.Reset(0, units.size() * (2 + digits));
  for (const auto unit : units) {
    text.Append(UTF8Ref("\\x"));
    text.Append(FormatHexU32(static_cast<std::uint32_t>(unit), digits).Ref());
  }
  return text;
}

}  // namespace

CharacterSetResult::CharacterSetResult(std::int32_t code, UTF8Ref callName, UTF8Ref invalidSequence)
    : ICUResult(code, callName), invalidSequence_(invalidSequence) {}

AutoUString<UTF8> CharacterSetResult::Describe() const {
  AutoUString<UTF8> text(UTF8Ref("CharacterSetResult: "));
  text.Append(ICUResult::Describe().Ref());
  if (!invalidSequence_.Empty()) {
    text.Append(UTF8Ref(" [\""));
    text.Append(invalidSequence_.Ref());
    text.Append(UTF8Ref("\"]"));
  }
  return text;
}

AutoUString<UTF8> CharacterSetResult::InvalidSequenceText(ConstData bytes) {
  return EscapedUnits(std::basic_string_view<std::uint8_t>(bytes.begin, bytes.Length()), 2);
}

AutoUString<UTF8> CharacterSetResult::InvalidSequenceText(UStringRef<UTF16> units) {
  return EscapedUnits(units.View(), 4);
}

CharacterSetResult CharacterSetResult::ValidateUTF8(ConstData bytes) {
  // The decoder counts in 32-bit offsets, so a longer range is decoded in
  // windows. A window that is not the last stops 4 bytes (the longest
  // sequence) short of its end, so no sequence is cut by a window's edge.
  constexpr std::size_t windowSize = INT32_MAX;
  std::size_t offset = 0;
  while (offset < bytes.Length()) {
    const std::size_t remaining = bytes.Length() - offset;
    const bool last = remaining <= windowSize;
    const auto window = static_cast<std::int32_t>(last ? remaining : windowSize);
    const std::int32_t stop = last ? window : window - 4;
    const std::uint8_t* const base = bytes.begin + offset;
    std::int32_t i = 0;
    while (i < stop) {
      const std::int32_t start = i;
      UChar32 c = 0;
      U8_NEXT(base, i, window, c);
      if (c < 0)
        return CharacterSetResult(U_INVALID_CHAR_FOUND, UTF8Ref(),
                                  InvalidSequenceText(ConstData(base + start, base + i)).Ref());
    }
    offset += static_cast<std::size_t>(i);
  }
  return CharacterSetResult();
}
