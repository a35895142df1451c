#include "Shared/Portable/Charsets/EncodingNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CanonicalEncodingName, KoreanAliasesThenIANANameThenTheNameItself) {
  struct Case {
    std::string_view name, canonical;
  } cases[] = {
      // Every Korean alias, matched as converter names are (case and
      // punctuation ignored), gives the one Korean set.
      {"korean", "windows-949-2000"},
      {"KS_C_5601-1987", "windows-949-2000"},
      {"KS_C_5601-1989", "windows-949-2000"},
      {"KSC_5601", "windows-949-2000"},
      {"csKSC56011987", "windows-949-2000"},
      {"iso-ir-149", "windows-949-2000"},
      {"ms949", "windows-949-2000"},
      {"x-KSC5601", "windows-949-2000"},
      {"windows-949", "windows-949-2000"},
      {"Windows-949-2000", "windows-949-2000"},
      {"KOREAN", "windows-949-2000"},
      {"ks c 5601 1987", "windows-949-2000"},
      // The IANA name of the set.
      {"utf8", "UTF-8"},
      {"latin1", "ISO_8859-1:1987"},
      {"us-ascii", "ANSI_X3.4-1968"},
      {"cp1252", "windows-1252"},
      {"ibm-5348_P100-1997", "windows-1252"},  // the library's own name
      {"sjis", "Shift_JIS"},
      // A Thai alias without an IANA name.
      {"MS874", "windows-874-2000"},
      {"x-windows-874", "windows-874-2000"},
      // Unknown names pass unchanged.
      {"no-such-set", "no-such-set"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CanonicalEncodingName(UTF8Ref(c.name)).View(), c.canonical) << c.name;
}

TEST(IANAEncodingName, EmptyWithoutANameOrThaiAlias) {
  EXPECT_EQ(IANAEncodingName(UTF8Ref("KS_C_5601-1987")).View(), "EUC-KR");
  EXPECT_EQ(IANAEncodingName(UTF8Ref("windows-874")).View(), "windows-874-2000");
  EXPECT_TRUE(IANAEncodingName(UTF8Ref("no-such-set")).Empty());
}

TEST(DefaultEncodingName, IsTheConfiguredLocalCodePage) {
  EXPECT_EQ(DefaultEncodingName().View(), "windows-1252");
}

TEST(EncodingDescription, ExactNamesOfTheTable) {
  struct Case {
    std::string_view name, description;
  } cases[] = {
      {"windows-1252", "Latin 1 / Western European"},
      {"ANSI_X3.4-1968", "US-ASCII"},
      {"ISO_8859-1:1987", "Latin 1"},
      {"Extended_UNIX_Code_Packed_Format_for_Japanese", "Japanese, EUC-JP"},
      {"windows-949-2000", ""},  // not in the table
      {"windows-874-2000", "Thai, TIS-620"},
      {"windows-1252 ", ""},  // exact names only
      {"Windows-1252", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(EncodingDescription(UTF8Ref(c.name)).View(), c.description) << c.name;
}

// The names a converter reports are the ones the descriptions are kept under.
TEST(EncodingDescription, CoversTheCanonicalNamesOfCommonSets) {
  for (std::string_view name : {"latin1", "ascii", "sjis", "cp1251", "koi8-r", "big5", "gbk", "tis-620", "iso-8859-15"})
    EXPECT_FALSE(EncodingDescription(CanonicalEncodingName(UTF8Ref(name)).Ref()).Empty()) << name;
}

}  // namespace
