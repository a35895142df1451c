#include "Shared/Portable/Charsets/AsUTF8Range.h"

#include "Shared/Portable/Charsets/ICUConverter.h"

#include <gtest/gtest.h>

namespace {

AutoUString<IANANamedTextEncoding> Labelled(std::string_view bytes, std::string_view encoding) {
  return AutoUString<IANANamedTextEncoding>(UStringRef<IANANamedTextEncoding>(bytes),
                                            IANANamedTextEncoding(UTF8Ref(encoding)));
}

TEST(AsUTF8Range, TakesUTF8OrASCIIAsTheyAre) {
  const auto utf8 = Labelled("caf\xC3\xA9", "UTF-8");
  EXPECT_EQ(AsUTF8Range(utf8).begin, utf8.Begin());
  EXPECT_EQ(AsUTF8Range(utf8).View(), "caf\xC3\xA9");
  EXPECT_EQ(AsUTF8Range(Labelled("caf\xC3\xA9", "utf-8")).View(), "caf\xC3\xA9");
  EXPECT_EQ(AsUTF8Range(Labelled("plain\x7F", "windows-1252")).View(), "plain\x7F");
  EXPECT_EQ(AsUTF8Range(Labelled("", "latin1")).View(), "");
}

TEST(AsUTF8Range, RefusesOtherSetsWithHighBytes) {
  EXPECT_THROW(AsUTF8Range(Labelled("caf\xE9", "windows-1252")), NamedNotIANAUTF8Encoding);
  EXPECT_THROW(AsUTF8Range(Labelled("\x80", "")), NamedNotIANAUTF8Encoding);
}

TEST(AsUTF8Range, AUTF8ConverterReportsTheRefusalAsAResult) {
  ICUConverter utf8("UTF-8", InvalidCharacterAction::Stop);
  ICUConverter latin1("ISO-8859-1", InvalidCharacterAction::Stop);
  AutoUString<IANANamedTextEncoding> output;
  const CharacterSetResult refused = utf8.Convert(Labelled("caf\xE9", "windows-1252"), latin1, output);
  EXPECT_FALSE(refused.IsSuccess());
  EXPECT_EQ(refused.Code(), 10);
  EXPECT_EQ(refused.CallName().View(), "AsUTF8Range");

  ASSERT_TRUE(utf8.Convert(Labelled("caf\xC3\xA9", "UTF-8"), latin1, output).IsSuccess());
  EXPECT_EQ(output.View(), "caf\xE9");
  ASSERT_TRUE(utf8.Convert(Labelled("abc", "windows-1252"), latin1, output).IsSuccess());
  EXPECT_EQ(output.View(), "abc");
}

}  // namespace
