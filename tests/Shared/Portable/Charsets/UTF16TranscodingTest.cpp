#include "Shared/Portable/Charsets/UTF16Transcoding.h"

#include "Shared/Portable/Charsets/WindowsCharacterSetResult.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using namespace std::string_view_literals;

// The system error a strict transcoder raises, or 0 when it converted.
template <class Transcode>
std::uint32_t RefusalOf(Transcode transcode, std::string_view expectedCallName) {
  try {
    transcode();
  } catch (const WindowsCharacterSetResult& result) {
    EXPECT_EQ(result.CallName().View(), expectedCallName);
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(result.Code(), result.WindowsError());
    return result.WindowsError();
  }
  return 0;
}

TEST(TranscodeU8ToU16, StrictFormRefusesEveryIllFormedSequence) {
  const std::string_view illFormed[] = {
      "\xc0\x80"sv,              // overlong NUL
      "a\xc1\xbf"sv,             // overlong "?"
      "\xe0\x80\xaf"sv,          // overlong "/"
      "\xf0\x80\x80\xaf"sv,      // overlong "/"
      "\xed\xa0\x80"sv,          // high surrogate D800 encoded
      "x\xed\xbf\xbfy"sv,        // low surrogate DFFF encoded
      "\xed\xa0\xbd\xed\xb8\x80"sv,  // a surrogate pair encoded as two characters
      "abc\xe2\x82"sv,           // truncated at the end
      "\xe2\x82z"sv,             // truncated inside the text
      "\xf0\x9f\x98"sv,          // four-byte sequence cut short
      "\xc3"sv,                  // lead byte alone
      "\x80"sv,                  // stray continuation byte
      "\xf4\x90\x80\x80"sv,      // above U+10FFFF
      "\xf8\x88\x80\x80\x80"sv,  // five-byte form
      "\xff"sv,
  };
  for (const auto bytes : illFormed) {
    EXPECT_EQ(RefusalOf([&] { TranscodeU8ToU16(UTF8Ref(bytes), MB_ERR_INVALID_CHARS); }, "TranscodeU8ToU16"),
              ErrorNoUnicodeTranslation)
        << testing::PrintToString(bytes);
    EXPECT_EQ(RefusalOf([&] { ConvertUTF8ToUTF16(UTF8Ref(bytes)); }, "TranscodeU8ToU16"), ErrorNoUnicodeTranslation)
        << testing::PrintToString(bytes);
  }
  EXPECT_EQ(ErrorNoUnicodeTranslation, 1113u);
}

TEST(TranscodeU8ToU16, WellFormedTextConvertsTheSameInBothForms) {
  struct Case {
    std::string_view utf8;
    std::u16string_view utf16;
  } cases[] = {
      {""sv, u""sv},
      {"plain"sv, u"plain"sv},
      {"caf\xc3\xa9 \xe2\x82\xac"sv, u"caf\u00e9 \u20ac"sv},
      {"\xf0\x9f\x98\x80"sv, u"\xd83d\xde00"sv},  // four bytes become a surrogate pair
      {"\xf4\x8f\xbf\xbf"sv, u"\xdbff\xdfff"sv},  // U+10FFFF
      {"\xef\xbf\xbf"sv, u"\xffff"sv},            // a noncharacter is well formed
      {"a\0b"sv, u"a\0b"sv},
  };
  for (const auto& c : cases) {
    for (const std::uint32_t flags : {0u, MB_ERR_INVALID_CHARS})
      EXPECT_EQ(TranscodeU8ToU16(UTF8Ref(c.utf8), flags).View(), c.utf16) << testing::PrintToString(c.utf8);
    // And back, strictly.
    EXPECT_EQ(TranscodeU16ToU8(UStringRef<UTF16>(c.utf16), WC_ERR_INVALID_CHARS).View(), c.utf8);
  }
}

TEST(TranscodeU8ToU16, PlainFormReplacesEachIllFormedSequence) {
  struct Case {
    std::string_view utf8;
    std::u16string_view utf16;
  } cases[] = {
      {"\xc0\x80"sv, u"\xfffd\xfffd"sv},        // neither byte can start a character
      {"a\xe2\x82"sv, u"a\xfffd"sv},            // one truncated sequence, one replacement
      {"\xed\xa0\x80!"sv, u"\xfffd\xfffd\xfffd!"sv},
      {"\xe2\x82\xac\xff\xe2\x82\xac"sv, u"\u20ac\xfffd\u20ac"sv},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TranscodeU8ToU16(UTF8Ref(c.utf8), 0).View(), c.utf16) << testing::PrintToString(c.utf8);
}

TEST(TranscodeU16ToU8, StrictFormRefusesUnpairedSurrogates) {
  const std::u16string_view unpaired[] = {
      u"\xd800"sv, u"abc\xd83d"sv, u"\xdc00x"sv, u"\xd800\x0041"sv, u"\xde00\xd83d"sv, u"\xd83d\xd83d\xde00"sv,
  };
  for (const auto units : unpaired) {
    EXPECT_EQ(RefusalOf([&] { TranscodeU16ToU8(UStringRef<UTF16>(units), WC_ERR_INVALID_CHARS); }, "TranscodeU16ToU8"),
              ErrorNoUnicodeTranslation);
    // Without the flag each unpaired surrogate becomes U+FFFD.
    const auto replaced = TranscodeU16ToU8(UStringRef<UTF16>(units), 0);
    EXPECT_NE(replaced.View().find("\xef\xbf\xbd"), std::string_view::npos);
  }
  EXPECT_EQ(TranscodeU16ToU8(UStringRef<UTF16>(u"a\xdc00" "b"sv), 0).View(), "a\xef\xbf\xbd" "b"sv);
}

TEST(TranscodeU16ToU8, OutputHasExactlyTheConvertedLength) {
  // 22 units of 3 bytes: 66 bytes, past the inline buffer.
  const std::u16string euros(22, u'\u20ac');
  const auto utf8 = TranscodeU16ToU8(UStringRef<UTF16>(euros), WC_ERR_INVALID_CHARS);
  EXPECT_EQ(utf8.Length(), 66u);
  EXPECT_EQ(utf8.Capacity(), 66u);
  const auto utf16 = TranscodeU8ToU16(utf8.Ref(), MB_ERR_INVALID_CHARS);
  EXPECT_TRUE(utf16.IsInline());
  EXPECT_EQ(utf16.View(), euros);

  std::u16string mixed;
  for (int i = 0; i < 500; ++i) mixed += u"x\u00e9\u20ac\xd83d\xde00";
  const auto long8 = TranscodeU16ToU8(UStringRef<UTF16>(mixed), WC_ERR_INVALID_CHARS);
  EXPECT_EQ(long8.Length(), 500u * (1 + 2 + 3 + 4));
  EXPECT_EQ(TranscodeU8ToU16(long8.Ref(), MB_ERR_INVALID_CHARS).View(), mixed);
}

}  // namespace
