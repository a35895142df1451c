#include "Shared/Portable/Charsets/CodePageConversion.h"

#include "Shared/Portable/Charsets/CodePageTable.h"
#include "Shared/Portable/Charsets/ICUHandles.h"
#include "Shared/Portable/Charsets/LocalCodePage.h"
#include "Shared/Portable/Charsets/UTF16Transcoding.h"

#include <unicode/ucnv.h>

#include <cstdint>
#include <memory>

namespace {

using Converter = UConverterHandle;

// A converter into the code page that writes "?" for every character it cannot
// write, unpaired surrogates included.
Converter OpenWritingConverter(UTF8Ref codePage) {
  UErrorCode error = U_ZERO_ERROR;
  Converter converter(ucnv_open(codePage.ToStdString().c_str(), &error));
  if (U_FAILURE(error) || !converter) throw LocalCodePageConversionFailed();
  ucnv_setSubstChars(converter.get(), "?", 1, &error);
  ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &error);
  if (U_FAILURE(error)) throw LocalCodePageConversionFailed();
  return converter;
}

}  // namespace

AutoUString<UTF16> UTF8ToWide(UTF8Ref text) { return TranscodeU8ToU16(text, 0); }

AutoUString<UTF8> WideToUTF8(UStringRef<UTF16> units) { return TranscodeU16ToU8(units, 0); }

AutoUString<UTF16> Local8BitToWide(ConstData bytes) {
  if (bytes.Empty()) return {};
  // Every byte sequence reads as well-formed UTF-8, so the second step never
  // substitutes.
  return UTF8ToWide(ConvertLocal8BitToUTF8(bytes, ANSICodePageName().View()));
}

AutoUString<Local8Bit> WideToLocal8Bit(UStringRef<UTF16> units) {
  AutoUString<Local8Bit> text;
  if (units.Empty()) return text;
  const Converter converter = OpenWritingConverter(ANSICodePageName());
  const int32_t sourceLength = ICULength(units.Length());
  // The first pass measures, the second converts into a buffer of that length.
  UErrorCode error = U_ZERO_ERROR;
  int32_t length = ucnv_fromUChars(converter.get(), nullptr, 0, units.begin, sourceLength, &error);
  if (error != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(error)) throw LocalCodePageConversionFailed();
  text.Reset(static_cast<std::size_t>(length), static_cast<std::size_t>(length));
  error = U_ZERO_ERROR;
  ucnv_resetFromUnicode(converter.get());
  length = ucnv_fromUChars(converter.get(), text.Begin(), length, units.begin, sourceLength, &error);
  if (U_FAILURE(error)) throw LocalCodePageConversionFailed();
  text.SetEnd(text.Begin() + length);
  return text;
}

AutoUString<Local8Bit> ConvertUTF8ToLocal8Bit(UTF8Ref text) { return WideToLocal8Bit(UTF8ToWide(text)); }
