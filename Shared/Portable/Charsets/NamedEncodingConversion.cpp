#include "Shared/Portable/Charsets/NamedEncodingConversion.h"

AutoUString<UTF8> ConvertToUTF8(ConstData bytes, const IANANamedTextEncoding& encoding, InvalidCharacterAction action) {
  ICUConverter converter(encoding, action);
  AutoUString<UTF8> text;
  const CharacterSetResult result = converter.ToUTF8(bytes, text);
  if (!result.IsSuccess()) throw result;
  return text;
}

AutoUString<IANANamedTextEncoding> TranscodeCharacterSet(const IANANamedTextEncoding& target, UTF8Ref text,
                                                         InvalidCharacterAction action) {
  ICUConverter converter(target, action);
  AutoUString<IANANamedTextEncoding> converted;
  const CharacterSetResult result = converter.FromUTF8(text, converted);
  if (!result.IsSuccess()) throw result;
  return converted;
}
