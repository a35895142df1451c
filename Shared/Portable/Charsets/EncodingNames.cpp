#include "Shared/Portable/Charsets/EncodingNames.h"

#include "Shared/Portable/Charsets/CodePageTable.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 10> koreanNames = {
    "windows-949-2000", "windows-949", "KS_C_5601-1987", "KS_C_5601-1989", "KSC_5601",
    "csKSC56011987",    "korean",      "iso-ir-149",     "ms949",          "x-KSC5601",
};
constexpr std::array<std::string_view, 5> thaiNames = {
    "windows-874-2000", "TIS-620", "windows-874", "MS874", "x-windows-874",
};

struct Description {
  std::string_view name;
  std::string_view text;
};

constexpr std::array<Description, 36> descriptions = {{
    {"ANSI_X3.4-1968", "US-ASCII"},
    {"Big5", "Traditional Chinese, windows-950"},
    {"Big5-HKSCS", "Hong Kong Supplementary Character Set"},
    {"EUC-KR", "Korean, windows-51949"},
    {"Extended_UNIX_Code_Packed_Format_for_Japanese", "Japanese, EUC-JP"},
    {"GB_2312-80", "Chinese"},
    {"gb18030", "Simplified Chinese, windows-54936"},
    {"GB2312", "Simplified Chinese, EUC-CN"},
    {"GBK", "Simplified Chinese, windows-936"},
    {"ISO_8859-1:1987", "Latin 1"},
    {"ISO_8859-2:1987", "Latin 2"},
    {"ISO_8859-3:1988", "Latin 3"},
    {"ISO_8859-4:1988", "Latin 4"},
    {"ISO_8859-5:1988", "Cyrillic, windows-28595"},
    {"ISO_8859-6:1987", "Arabic, windows-28596"},
    {"ISO_8859-7:1987", "Greek, windows-28597"},
    {"ISO_8859-8:1988", "Hebrew, windows-28598"},
    {"ISO_8859-9:1989", "Latin 5, windows-28599"},
    {"ISO-8859-10", "Latin 6"},
    {"ISO-8859-13", "Latin 7, windows-28603"},
    {"ISO-8859-14", "Latin 8"},
    {"ISO-8859-15", "Latin 9, windows-28605"},
    {"KOI8-R", "Russian, windows-20866"},
    {"KOI8-U", "Ukrainian, windows-21866"},
    {"Shift_JIS", "Kanji, windows-932"},
    {"TIS-620", "Thai, windows-874"},
    {"windows-1250", "Latin 2 / Central European"},
    {"windows-1251", "Cyrillic"},
    {"windows-1252", "Latin 1 / Western European"},
    {"windows-1253", "Greek"},
    {"windows-1254", "Turkish"},
    {"windows-1255", "Hebrew"},
    {"windows-1256", "Arabic"},
    {"windows-1257", "Baltic"},
    {"windows-1258", "Vietnamese"},
    {"windows-874-2000", "Thai, TIS-620"},
}};

// Matches as the library matches converter names: case and punctuation ignored.
template <std::size_t N>
bool IsAnyOf(const std::string& name, const std::array<std::string_view, N>& names) {
  return std::any_of(names.begin(), names.end(), [&](std::string_view candidate) {
    return ucnv_compareNames(name.c_str(), std::string(candidate).c_str()) == 0;
  });
}

}  // namespace

AutoUString<UTF8> CanonicalEncodingName(UTF8Ref name) {
  if (IsAnyOf(name.ToStdString(), koreanNames)) return AutoUString<UTF8>(UTF8Ref("windows-949-2000"));
  AutoUString<UTF8> iana = IANAEncodingName(name);
  if (!iana.Empty()) return iana;
  return AutoUString<UTF8>(name);
}

AutoUString<UTF8> IANAEncodingName(UTF8Ref name) {
  const std::string terminated = name.ToStdString();
  UErrorCode error = U_ZERO_ERROR;
  const char* standard = ucnv_getStandardName(terminated.c_str(), "IANA", &error);
  if (U_SUCCESS(error) && standard != nullptr) return AutoUString<UTF8>(UTF8Ref(std::string_view(standard)));
  if (IsAnyOf(terminated, thaiNames)) return AutoUString<UTF8>(UTF8Ref("windows-874-2000"));
  return AutoUString<UTF8>();
}

AutoUString<UTF8> DefaultEncodingName() { return CanonicalEncodingName(ANSICodePageName().Ref()); }

UTF8Ref EncodingDescription(UTF8Ref name) {
  for (const auto& entry : descriptions)
    if (entry.name == name.View()) return UTF8Ref(entry.text);
  return UTF8Ref();
}
