#include "Shared/Portable/Ascii/CharacterClass.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The members of a class, as a string of bytes in order.
std::string Members(const CharacterClass& set) {
  std::string members;
  for (unsigned c = 0; c < 256; ++c)
    if (set.Contains(static_cast<unsigned char>(c))) members.push_back(static_cast<char>(c));
  return members;
}

std::string Span(unsigned first, unsigned last) {
  std::string s;
  for (unsigned c = first; c <= last; ++c) s.push_back(static_cast<char>(c));
  return s;
}

TEST(CharacterClass, EachClassHoldsExactlyItsMembers) {
  const std::string digits = Span('0', '9'), upper = Span('A', 'Z'), lower = Span('a', 'z');
  struct Case {
    const char* name;
    const CharacterClass& set;
    std::string members;
  } cases[] = {
      {"control", ControlCharacterSet(), Span(0x00, 0x1F) + "\x7f"},
      {"printable", PrintableCharacterSet(), Span(0x20, 0x7E)},
      {"graphic", GraphicCharacterSet(), Span(0x21, 0x7E)},
      {"non-graphic", NonGraphicCharacterSet(), Span(0x00, 0x20) + Span(0x7F, 0xFF)},
      {"non-ASCII", NonAsciiSet(), Span(0x80, 0xFF)},
      {"whitespace", WhitespaceSet(), "\t\n\r "},
      {"blank", BlankSet(), "\t "},
      {"letters", LetterSet(), upper + lower},
      {"decimal", DecimalDigitSet(), digits},
      {"alphanumeric", AsciiAlphanumericSet(), digits + upper + lower},
      {"punctuation", PunctuationSet(), Span(0x21, 0x2F) + Span(0x3A, 0x40) + Span(0x5B, 0x60) + Span(0x7B, 0x7E)},
      {"hex", HexDigitSet(), digits + "ABCDEF" + "abcdef"},
      {"identifier start", IdentifierStartSet(), upper + "_" + lower},
      {"identifier", IdentifierCharacterSet(), digits + upper + "_" + lower},
      {"lowercase", LowercaseLetterSet(), lower},
      {"uppercase", UppercaseLetterSet(), upper},
  };
  for (const auto& c : cases) EXPECT_EQ(Members(c.set), c.members) << c.name;
}

TEST(CharacterClass, PunctuationIsGraphicWithoutAlphanumerics) {
  CharacterClass rebuilt = PunctuationSet();
  rebuilt.AddAll(AsciiAlphanumericSet());
  EXPECT_EQ(rebuilt, GraphicCharacterSet());
  EXPECT_EQ(&WhitespaceSet(), &WhitespaceSet());
}

TEST(CharacterClass, HexDigitsBothWays) {
  for (unsigned value = 0; value < 16; ++value) {
    const char digit = HexDigitCharacter(value);
    EXPECT_TRUE(HexDigitSet().Contains(static_cast<unsigned char>(digit)));
    EXPECT_FALSE(UppercaseLetterSet().Contains(static_cast<unsigned char>(digit)));
    EXPECT_EQ(HexDigitValue(static_cast<unsigned char>(digit)), value);
  }
  EXPECT_EQ(HexDigitValue('A'), 10u);
  EXPECT_EQ(HexDigitValue('F'), 15u);
  EXPECT_EQ(HexDigitCharacter(0x1a), 'a');  // only the low four bits count
}

}  // namespace
