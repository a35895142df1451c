#include "Shared/Portable/Net/URLCharsetCoding.h"

#include "Shared/Portable/Net/URLCharacterSets.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using namespace std::string_view_literals;

IANANamedTextEncoding Named(std::string_view name) { return IANANamedTextEncoding(UTF8Ref(name)); }

AutoUString<IANANamedTextEncoding> Labelled(std::string_view bytes, std::string_view encoding) {
  return AutoUString<IANANamedTextEncoding>(UStringRef<IANANamedTextEncoding>(bytes), Named(encoding));
}

constexpr auto Stop = InvalidCharacterAction::Stop;
constexpr auto Substitute = InvalidCharacterAction::Substitute;

TEST(URLEncodeInCharset, EncodesTheBytesOfTheTextInTheNamedSet) {
  struct Case {
    std::string_view text, encoding, encoded;
  } cases[] = {
      {"caf\xc3\xa9 \xe2\x82\xac"sv, "windows-1252"sv, "caf%e9%20%80"sv},
      {"caf\xc3\xa9 \xe2\x82\xac"sv, "UTF-8"sv, "caf%c3%a9%20%e2%82%ac"sv},
      {"\xe3\x81\x82-1"sv, "Shift_JIS"sv, "%82%a0-1"sv},
      {""sv, "windows-1252"sv, ""sv},
  };
  for (const auto& c : cases)
    EXPECT_EQ(URLEncodeInCharset(UTF8Ref(c.text), Named(c.encoding), URLUnreservedSet(), Stop).View(), c.encoded)
        << c.encoding;
}

TEST(URLEncodeInCharset, WhatTheSetCannotHoldFollowsTheAction) {
  const UTF8Ref text("a\xe4\xb8\xad"sv);  // not in windows-1252
  EXPECT_THROW(URLEncodeInCharset(text, Named("windows-1252"), URLUnreservedSet(), Stop), CharacterSetResult);
  EXPECT_EQ(URLEncodeInCharset(text, Named("windows-1252"), URLUnreservedSet(), Substitute).View(), "a%3f"sv);
}

TEST(URLDecodeNamed, DecodesAndKeepsTheLabelDroppingAnOpenEscapeAtTheEnd) {
  struct Case {
    std::string_view encoded, decoded;
  } cases[] = {
      {"caf%e9+x"sv, "caf\xe9+x"sv},
      {"a%zz%4"sv, "a%zz"sv},
      {"50%"sv, "50"sv},
      {""sv, ""sv},
  };
  for (const auto& c : cases) {
    const auto decoded = URLDecodeNamed(Labelled(c.encoded, "windows-1252"));
    EXPECT_EQ(decoded.View(), c.decoded);
    EXPECT_EQ(decoded.EncodingRecord().Name().View(), "windows-1252");
  }
}

TEST(URLDecodeToUTF8, DecodesThenConvertsFromTheNamedSet) {
  struct Case {
    std::string_view encoded, encoding, utf8;
  } cases[] = {
      {"caf%e9%20%80%"sv, "windows-1252"sv, "caf\xc3\xa9 \xe2\x82\xac"sv},
      {"%82%a0"sv, "Shift_JIS"sv, "\xe3\x81\x82"sv},
      {"%C3%A9"sv, "UTF-8"sv, "\xc3\xa9"sv},
  };
  for (const auto& c : cases)
    EXPECT_EQ(URLDecodeToUTF8(ConstData(c.encoded), Named(c.encoding), Stop).View(), c.utf8) << c.encoded;
}

TEST(TranscodeURLEncoded, ConvertsLiteralsAndReEscapesEscapeRuns) {
  struct Case {
    std::string_view encoded, result;
  } cases[] = {
      {""sv, ""sv},
      {"caf%C3%A9 b%e2%82%ac.txt"sv, "caf%e9 b%80.txt"sv},  // escapes of UTF-8 become escapes of the set
      {"caf\xc3\xa9%20x"sv, "caf\xe9%20x"sv},               // a literal is converted as it stands
      {"%e4%b8%ad!"sv, "%3f!"sv},                           // an escaped character the set lacks becomes "?"
      {"a%2"sv, "a"sv},                                     // an escape cut off at the end is dropped
  };
  for (const auto& c : cases) {
    const auto result = TranscodeURLEncoded(UTF8Ref(c.encoded), Named("windows-1252"), Stop);
    EXPECT_EQ(result.View(), c.result) << c.encoded;
    EXPECT_EQ(result.EncodingRecord().Name().View(), "windows-1252");
  }
  // Literals follow the caller's action.
  EXPECT_THROW(TranscodeURLEncoded(UTF8Ref("\xe4\xb8\xad%20"sv), Named("windows-1252"), Stop), CharacterSetResult);
  EXPECT_EQ(TranscodeURLEncoded(UTF8Ref("\xe4\xb8\xad%20"sv), Named("windows-1252"), Substitute).View(), "?%20"sv);
}

TEST(ToUTF8Substituting, ConvertsTheLabelledText) {
  EXPECT_EQ(ToUTF8Substituting(Labelled("caf\xe9 \x80"sv, "windows-1252")).View(), "caf\xc3\xa9 \xe2\x82\xac"sv);
  EXPECT_EQ(ToUTF8Substituting(Labelled("\x82\xa0"sv, "Shift_JIS")).View(), "\xe3\x81\x82"sv);
}

TEST(URLDecodeToUTF8Substituting, KeepsAnEscapeOpenAtTheEnd) {
  EXPECT_EQ(URLDecodeToUTF8Substituting(Labelled("caf%e9%4"sv, "windows-1252")).View(), "caf\xc3\xa9%4"sv);
  EXPECT_EQ(URLDecodeToUTF8Substituting(Labelled("50%"sv, "windows-1252")).View(), "50%"sv);
}

}  // namespace
