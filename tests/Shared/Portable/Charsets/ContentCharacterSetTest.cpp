#include "Shared/Portable/Charsets/ContentCharacterSet.h"

#include "Shared/Portable/Charsets/TextEncodings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::string_view eAcute = "caf\xC3\xA9";
constexpr std::string_view cjk = "\xE4\xB8\xAD";

std::string Refusal(std::string_view text, std::string_view lead) {
  try {
    CheckContentCharacterSet(UTF8Ref(text), UTF8Ref(lead));
  } catch (const QDXEncodingRestrictionError& refused) {
    return refused.Message().ToStdString();
  }
  return "accepted";
}

TEST(ContentCharacterSet, Windows1252ContentRefusesWhatTheSetLacksNamingIt) {
  SetDeploymentTextEncodings(UTF8Ref("windows-1252"));
  EXPECT_EQ(Refusal(eAcute, "Site name contains invalid character."), "accepted");
  EXPECT_EQ(Refusal("plain text", "x"), "accepted");
  EXPECT_EQ(Refusal("", "x"), "accepted");
  EXPECT_EQ(Refusal(cjk, "Site name contains invalid character."),
            "Site name contains invalid character. This text is restricted to the windows-1252 (Latin 1 / Western "
            "European) character set.");
  // Ill-formed UTF-8 is refused whatever the set.
  EXPECT_NE(Refusal("\xC3(", "x"), "accepted");

  SetDeploymentTextEncodings(UTF8Ref("us-ascii"));
  EXPECT_EQ(Refusal(eAcute, "Bad property name."),
            "Bad property name. This text is restricted to the ANSI_X3.4-1968 (US-ASCII) character set.");
}

TEST(ContentCharacterSet, UTF8ContentTakesAnyWellFormedText) {
  SetDeploymentTextEncodings(UTF8Ref("UTF-8"));
  EXPECT_EQ(Refusal(eAcute, "x"), "accepted");
  EXPECT_EQ(Refusal(cjk, "x"), "accepted");
  EXPECT_EQ(Refusal("\xF0\x9F\x98\x80", "x"), "accepted");
  // No description for UTF-8: the set is named alone.
  EXPECT_EQ(Refusal("bad \xC3(", "Bad relevance."), "Bad relevance. This text is restricted to the UTF-8 character set.");
  EXPECT_EQ(Refusal("\xED\xA0\x80", "x"), "x This text is restricted to the UTF-8 character set.");
}

TEST(ContentCharacterSet, QDXEncodingRestrictionErrorKeepsItsClassNameAsWhat) {
  const QDXEncodingRestrictionError error(UTF8Ref("message"));
  EXPECT_STREQ(error.what(), "class QDXEncodingRestrictionError");
  EXPECT_EQ(error.Message().View(), "message");
}

TEST(ContentCharacterSetMessage, AddsTheDescriptionWhenThereIsOne) {
  EXPECT_EQ(ContentCharacterSetMessage(UTF8Ref("KOI8-R")).View(),
            "This text is restricted to the KOI8-R (Russian, windows-20866) character set.");
  EXPECT_EQ(ContentCharacterSetMessage(UTF8Ref("UTF-16LE")).View(),
            "This text is restricted to the UTF-16LE character set.");
}

TEST(TestConversion, ReportsWhetherTextFitsATargetSet) {
  const auto labelled = [](std::string_view bytes, std::string_view encoding) {
    return AutoUString<IANANamedTextEncoding>(UStringRef<IANANamedTextEncoding>(bytes),
                                              IANANamedTextEncoding(UTF8Ref(encoding)));
  };
  EXPECT_TRUE(TestConversion(UTF8Ref(eAcute), UTF8Ref("ISO-8859-1")).IsSuccess());
  EXPECT_TRUE(TestConversion(labelled("caf\xE9", "windows-1252"), UTF8Ref("UTF-8")).IsSuccess());
  EXPECT_TRUE(TestConversion(labelled("caf\xE9", "windows-1252"), IANANamedTextEncoding(UTF8Ref("latin1"))).IsSuccess());

  const CharacterSetResult lacking = TestConversion(UTF8Ref(cjk), UTF8Ref("windows-1252"));
  EXPECT_FALSE(lacking.IsSuccess());
  EXPECT_EQ(lacking.Code(), 10);  // U_INVALID_CHAR_FOUND

  // Into UTF-8 the output must also be well formed.
  const CharacterSetResult illFormed = TestConversion(UTF8Ref("a\xC3("), UTF8Ref("utf8"));
  EXPECT_FALSE(illFormed.IsSuccess());
  EXPECT_EQ(illFormed.InvalidSequence().View(), "\\xc3");

  // A set the library does not know is a failed test, not an exception.
  const CharacterSetResult unknown = TestConversion(UTF8Ref("a"), UTF8Ref("no-such-set"));
  EXPECT_FALSE(unknown.IsSuccess());
  EXPECT_EQ(unknown.CallName().View(), "ucnv_open");
}

}  // namespace
