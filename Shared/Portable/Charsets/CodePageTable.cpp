#include "Shared/Portable/Charsets/CodePageTable.h"

#include "Shared/Portable/Charsets/LocalCodePage.h"
#include "Shared/Portable/Settings/ConfigurationString.h"

#include <array>
#include <string_view>

namespace {

struct CodePageRow {
  std::uint32_t codePage;
  std::string_view name;
};

// The rows are searched in order in both directions, so a repeated number or
// name resolves to its first row (50220 for "iso-2022-jp").
constexpr std::array<CodePageRow, 119> codePages = {{
    {37, "ebcdic-cp-us"},
    {437, "IBM437"},
    {708, "ASMO-708"},
    {720, "DOS-720"},
    {737, "ibm737"},
    {775, "ibm775"},
    {850, "ibm850"},
    {852, "ibm852"},
    {857, "ibm857"},
    {861, "ibm861"},
    {862, "DOS-862"},
    {866, "cp866"},
    {869, "ibm869"},
    {870, "CP870"},
    {874, "windows-874"},
    {875, "x-EBCDIC-GreekModern"},
    {932, "shift_jis"},
    {936, "gb2312"},
    {949, "ks_c_5601-1987"},
    {950, "big5"},
    {1026, "CP1026"},
    {1140, "x-ebcdic-cp-us-euro"},
    {1141, "x-ebcdic-germany-euro"},
    {1142, "x-ebcdic-denmarknorway-euro"},
    {1143, "x-ebcdic-finlandsweden-euro"},
    {1143, "x-ebcdic-finlandsweden-euro"},
    {1144, "x-ebcdic-italy-euro"},
    {1145, "x-ebcdic-spain-euro"},
    {1146, "x-ebcdic-uk-euro"},
    {1147, "x-ebcdic-france-euro"},
    {1148, "x-ebcdic-international-euro"},
    {1149, "x-ebcdic-icelandic-euro"},
    {1200, "unicode"},
    {1201, "unicodeFFFE"},
    {1250, "windows-1250"},
    {1251, "windows-1251"},
    {1252, "Windows-1252"},
    {1253, "windows-1253"},
    {1254, "windows-1254"},
    {1255, "windows-1255"},
    {1256, "windows-1256"},
    {1257, "windows-1257"},
    {1258, "windows-1258"},
    {1361, "Johab"},
    {10000, "macintosh"},
    {10001, "x-mac-japanese"},
    {10002, "x-mac-chinesetrad"},
    {10003, "x-mac-korean"},
    {10004, "x-mac-arabic"},
    {10005, "x-mac-hebrew"},
    {10006, "x-mac-greek"},
    {10007, "x-mac-cyrillic"},
    {10008, "x-mac-chinesesimp"},
    {10029, "x-mac-ce"},
    {10079, "x-mac-icelandic"},
    {10081, "x-mac-turkish"},
    {20000, "x-Chinese-CNS"},
    {20002, "x-Chinese-Eten"},
    {20105, "x-IA5"},
    {20106, "x-IA5-German"},
    {20107, "x-IA5-Swedish"},
    {20108, "x-IA5-Norwegian"},
    {20127, "us-ascii"},
    {20273, "x-EBCDIC-Germany"},
    {20277, "x-EBCDIC-DenmarkNorway"},
    {20278, "x-EBCDIC-FinlandSweden"},
    {20280, "x-EBCDIC-Italy"},
    {20284, "X-EBCDIC-Spain"},
    {20285, "x-EBCDIC-UK"},
    {20290, "x-EBCDIC-JapaneseKatakana"},
    {20420, "x-EBCDIC-Arabic"},
    {20423, "x-EBCDIC-Greek"},
    {20424, "x-EBCDIC-Hebrew"},
    {20833, "x-EBCDIC-KoreanExtended"},
    {20838, "x-EBCDIC-Thai"},
    {20866, "koi8-r"},
    {20871, "x-EBCDIC-Icelandic"},
    {20880, "x-EBCDIC-CyrillicRussian"},
    {20905, "x-EBCDIC-Turkish"},
    {21025, "x-EBCDIC-CyrillicSerbianBulgarian"},
    {21866, "koi8-u"},
    {28591, "iso-8859-1"},
    {28592, "iso-8859-2"},
    {28593, "iso-8859-3"},
    {28594, "iso-8859-4"},
    {28595, "iso-8859-5"},
    {28596, "iso-8859-6"},
    {28597, "iso-8859-7"},
    {28598, "iso-8859-8"},
    {28599, "iso-8859-9"},
    {28605, "iso-8859-15"},
    {29001, "x-Europa"},
    {38598, "iso-8859-8-i"},
    {50220, "iso-2022-jp"},
    {50221, "csISO2022JP"},
    {50222, "iso-2022-jp"},
    {50225, "iso-2022-kr"},
    {50930, "x-EBCDIC-JapaneseAndKana"},
    {50931, "x-EBCDIC-JapaneseAndUSCanada"},
    {50933, "x-EBCDIC-KoreanAndKoreanExtended"},
    {50935, "x-EBCDIC-SimplifiedChinese"},
    {50937, "x-EBCDIC-TraditionalChinese"},
    {50939, "x-EBCDIC-JapaneseAndJapaneseLatin"},
    {51932, "euc-jp"},
    {51936, "EUC-CN"},
    {51949, "euc-kr"},
    {52936, "hz-gb-2312"},
    {57002, "x-iscii-de"},
    {57003, "x-iscii-be"},
    {57004, "x-iscii-ta"},
    {57005, "x-iscii-te"},
    {57006, "x-iscii-as"},
    {57007, "x-iscii-or"},
    {57008, "x-iscii-ka"},
    {57009, "x-iscii-ma"},
    {57010, "x-iscii-gu"},
    {57011, "x-iscii-pa"},
    {65000, "utf-7"},
    {65001, "utf-8"},
}};

}  // namespace

std::uint32_t CodePageOfEncoding(const IANANamedTextEncoding& encoding) {
  for (const CodePageRow& row : codePages)
    if (IANANamedTextEncoding(UTF8Ref(row.name)) == encoding) return row.codePage;
  throw WindowsPlatform::UnknownEncoding();
}

AutoUString<UTF8> ANSICodePageName() {
  const ConfigurationString setting(ConfigurationScope::CompanyKey, UTF8Ref(), UTF8Ref(), UTF8Ref("LegacyCodePage"),
                                    UTF8Ref(DefaultLocalCodePage));
  return AutoUString<UTF8>(setting.Value());
}

std::uint32_t ANSICodePage() { return CodePageOfEncoding(IANANamedTextEncoding(ANSICodePageName().Ref())); }

IANANamedTextEncoding ANSICodePageEncoding() {
  const std::uint32_t codePage = ANSICodePage();
  for (const CodePageRow& row : codePages)
    if (row.codePage == codePage) return IANANamedTextEncoding(UTF8Ref(row.name));
  throw WindowsPlatform::UnknownEncoding();
}
