#include "Shared/Portable/Charsets/LocalCodePage.h"

#include "Shared/Portable/Charsets/CodePageTable.h"
#include "Shared/Portable/Charsets/ICUHandles.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ustring.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using Converter = UConverterHandle;

// Writes U+FFFD for a byte sequence the code page does not map. The library's
// own substitution writes U+001A instead for some code pages.
void WriteReplacementCharacter(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                               UConverterCallbackReason reason, UErrorCode* error) {
  if (reason > UCNV_IRREGULAR) return;  // reset, close and clone calls
  static constexpr UChar replacement = 0xFFFD;
  *error = U_ZERO_ERROR;
  ucnv_cbToUWriteUChars(args, &replacement, 1, 0, error);
}

Converter OpenConverter(std::string_view codePage) {
  const std::string name(codePage);
  UErrorCode error = U_ZERO_ERROR;
  Converter converter(ucnv_open(name.c_str(), &error));
  if (U_FAILURE(error) || !converter) throw LocalCodePageConversionFailed();
  ucnv_setToUCallBack(converter.get(), WriteReplacementCharacter, nullptr, nullptr, nullptr, &error);
  if (U_FAILURE(error)) throw LocalCodePageConversionFailed();
  return converter;
}

std::vector<UChar> ToUTF16(UConverter* converter, ConstData bytes) {
  const auto source = reinterpret_cast<const char*>(bytes.begin);
  const int32_t sourceLength = ICULength(bytes.Length());
  // One unit per byte suffices for the single-byte code pages; others are
  // measured on the first pass and converted again.
  std::vector<UChar> units(bytes.Length());
  UErrorCode error = U_ZERO_ERROR;
  int32_t length = ucnv_toUChars(converter, units.data(), ICULength(units.size()), source, sourceLength, &error);
  if (error == U_BUFFER_OVERFLOW_ERROR) {
    units.resize(static_cast<std::size_t>(length));
    error = U_ZERO_ERROR;
    ucnv_resetToUnicode(converter);
    length = ucnv_toUChars(converter, units.data(), length, source, sourceLength, &error);
  }
  if (U_FAILURE(error)) throw LocalCodePageConversionFailed();
  units.resize(static_cast<std::size_t>(length));
  return units;
}

}  // namespace

AutoUString<UTF8> ConvertLocal8BitToUTF8(ConstData bytes) {
  return ConvertLocal8BitToUTF8(bytes, ANSICodePageName().View());
}

AutoUString<UTF8> ConvertLocal8BitToUTF8(ConstData bytes, std::string_view codePage) {
  const Converter converter = OpenConverter(codePage);
  AutoUString<UTF8> text;
  if (bytes.Empty()) return text;
  const std::vector<UChar> units = ToUTF16(converter.get(), bytes);
  // A UTF-16 unit takes at most three UTF-8 bytes (a pair takes four for two).
  const std::size_t room = 3 * units.size();
  text.Reset(0, room);
  UErrorCode error = U_ZERO_ERROR;
  int32_t length = 0;
  u_strToUTF8WithSub(text.Begin(), ICULength(room), &length, units.data(), ICULength(units.size()), 0xFFFD,
                     nullptr, &error);
  if (U_FAILURE(error)) throw LocalCodePageConversionFailed();
  text.SetEnd(text.Begin() + length);
  return text;
}
