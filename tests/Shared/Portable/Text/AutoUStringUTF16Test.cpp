#include "Shared/Portable/Charsets/WindowsCharacterSetResult.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using namespace std::string_view_literals;

TEST(AutoUStringUTF16, ConversionsBetweenUTF8AndUTF16RoundTrip) {
  std::string longText;
  for (int i = 0; i < 40; ++i) longText += "\xc3\xa9\xf0\x9f\x98\x80";  // 240 bytes, 120 units
  const std::string_view texts[] = {""sv, "ascii"sv, "caf\xc3\xa9 \xe2\x82\xac"sv, "\xf4\x8f\xbf\xbf"sv, longText};
  for (const auto text : texts) {
    const AutoUString<UTF16> wide(UTF8Ref{text});
    const CopiedUString<UTF8> back(wide.Ref());
    EXPECT_EQ(back.View(), text);
    // Exact size: inline up to 64 bytes, else a block of exactly the length.
    EXPECT_EQ(back.Capacity(), std::max<std::size_t>(text.size(), 64));
  }
  EXPECT_EQ(AutoUString<UTF16>(UTF8Ref("\xf0\x9f\x98\x80"sv)).View(), u"\xd83d\xde00"sv);
  EXPECT_EQ(AutoUString<UTF16>(UTF8Ref(longText)).Length(), 120u);
}

TEST(AutoUStringUTF16, IllFormedTextIsRefused) {
  for (const auto bytes : {"\xc0\x80"sv, "\xed\xa0\x80"sv, "ab\xe2\x82"sv})
    EXPECT_THROW(AutoUString<UTF16>{UTF8Ref(bytes)}, WindowsCharacterSetResult) << testing::PrintToString(bytes);
  for (const auto units : {u"\xd800"sv, u"x\xdc00y"sv})
    EXPECT_THROW(CopiedUString<UTF8>{UStringRef<UTF16>(units)}, WindowsCharacterSetResult);
}

TEST(AutoUStringUTF16, SameEncodingStillCopies) {
  const std::u16string units(70, u'\xd800');  // not converted, so not checked
  const CopiedUString<UTF16> copy{UStringRef<UTF16>(units)};
  EXPECT_EQ(copy.View(), units);
  EXPECT_EQ(copy.Capacity(), 70u);
}

}  // namespace
