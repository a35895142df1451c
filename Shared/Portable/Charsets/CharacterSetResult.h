// The outcome of a character-set conversion. A failure also carries the input
// that could not be converted, written as "\x" and lowercase hexadecimal
// digits per unit (two per byte, four per UTF-16 unit), so a report shows
// what was wrong. A default-constructed result is a success.
#pragma once

#include "Shared/Portable/Charsets/ICUResult.h"
#include "Shared/Portable/Pipeline/ConstData.h"

class CharacterSetResult : public ICUResult {
public:
  CharacterSetResult() noexcept = default;
  // `invalidSequence` is already written as InvalidSequenceText makes it.
  CharacterSetResult(std::int32_t code, UTF8Ref callName, UTF8Ref invalidSequence = {});

  UTF8Ref InvalidSequence() const noexcept { return invalidSequence_.Ref(); }

  // "CharacterSetResult: " and the ICUResult description, then
  // ` ["{invalid sequence}"]` when there is one.
  AutoUString<UTF8> Describe() const override;

  static AutoUString<UTF8> InvalidSequenceText(ConstData bytes);
  static AutoUString<UTF8> InvalidSequenceText(UStringRef<UTF16> units);

  // Success for well-formed UTF-8. At the first ill-formed sequence (overlong,
  // a surrogate, truncated, above U+10FFFF, a stray continuation byte) a
  // failure with code 10 (U_INVALID_CHAR_FOUND), no call name, and the bytes
  // from the sequence's lead byte to where decoding stopped.
  static CharacterSetResult ValidateUTF8(ConstData bytes);

private:
  AutoUString<UTF8> invalidSequence_;
};
