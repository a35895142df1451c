#include "Shared/Portable/Charsets/UTF16Transcoding.h"

#include "Shared/Portable/Charsets/ICUHandles.h"
#include "Shared/Portable/Charsets/WindowsCharacterSetResult.h"

#include <unicode/ustring.h>
#include <unicode/utypes.h>

#include <cstdint>
#include <type_traits>

namespace {

static_assert(std::is_same_v<UChar, char16_t>);

constexpr UChar32 ReplacementCharacter = 0xFFFD;

// The substitute the library writes for an ill-formed sequence; its sentinel
// makes it fail instead.
UChar32 SubstituteFor(bool refuseInvalid) { return refuseInvalid ? U_SENTINEL : ReplacementCharacter; }

// Ill-formed input is the only failure a transcoder reports as such; an output
// too long for the library's lengths is an overflow.
void CheckOutcome(UErrorCode error, const char* callName) {
  if (error == U_INVALID_CHAR_FOUND || error == U_ILLEGAL_CHAR_FOUND)
    throw WindowsCharacterSetResult(ErrorNoUnicodeTranslation, UTF8Ref(std::string_view(callName)));
  if (U_FAILURE(error) && error != U_BUFFER_OVERFLOW_ERROR) throw RequiredValueWouldOverflow();
}

}  // namespace

AutoUString<UTF8> TranscodeU16ToU8(UStringRef<UTF16> units, std::uint32_t flags) {
  static constexpr char callName[] = "TranscodeU16ToU8";
  AutoUString<UTF8> text;
  if (units.Empty()) return text;
  const int32_t sourceLength = ICULength(units.Length());
  const UChar32 substitute = SubstituteFor((flags & WC_ERR_INVALID_CHARS) != 0);
  // The first pass measures, the second converts into a buffer of that length.
  UErrorCode error = U_ZERO_ERROR;
  int32_t length = 0;
  u_strToUTF8WithSub(nullptr, 0, &length, units.begin, sourceLength, substitute, nullptr, &error);
  CheckOutcome(error, callName);
  text.Reset(static_cast<std::size_t>(length), static_cast<std::size_t>(length));
  error = U_ZERO_ERROR;
  u_strToUTF8WithSub(text.Begin(), length, &length, units.begin, sourceLength, substitute, nullptr, &error);
  CheckOutcome(error, callName);
  text.SetEnd(text.Begin() + length);
  return text;
}

AutoUString<UTF16> TranscodeU8ToU16(UTF8Ref bytes, std::uint32_t flags) {
  static constexpr char callName[] = "TranscodeU8ToU16";
  AutoUString<UTF16> text;
  if (bytes.Empty()) return text;
  const int32_t sourceLength = ICULength(bytes.Length());
  const UChar32 substitute = SubstituteFor((flags & MB_ERR_INVALID_CHARS) != 0);
  UErrorCode error = U_ZERO_ERROR;
  int32_t length = 0;
  u_strFromUTF8WithSub(nullptr, 0, &length, bytes.begin, sourceLength, substitute, nullptr, &error);
  CheckOutcome(error, callName);
  text.Reset(static_cast<std::size_t>(length), static_cast<std::size_t>(length));
  error = U_ZERO_ERROR;
  u_strFromUTF8WithSub(text.Begin(), length, &length, bytes.begin, sourceLength, substitute, nullptr, &error);
  CheckOutcome(error, callName);
  text.SetEnd(text.Begin() + length);
  return text;
}

AutoUString<UTF16> ConvertUTF8ToUTF16(UTF8Ref text) { return TranscodeU8ToU16(text, MB_ERR_INVALID_CHARS); }

AutoUString<UTF8> ConvertUTF16ToUTF8(UStringRef<UTF16> units) { return TranscodeU16ToU8(units, WC_ERR_INVALID_CHARS); }
