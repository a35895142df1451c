#include "Shared/Portable/Charsets/CharacterSetResult.h"

#include "Shared/Portable/Charsets/WindowsCharacterSetResult.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CharacterSetResult, DescriptionAddsTheInvalidSequence) {
  const CharacterSetResult failure(10, UTF8Ref("ucnv_fromUChars"), UTF8Ref("\\x4e2d"));
  EXPECT_FALSE(failure.IsSuccess());
  EXPECT_EQ(failure.Describe().View(),
            "CharacterSetResult: UErrorCode=10 [U_INVALID_CHAR_FOUND] in ucnv_fromUChars [\"\\x4e2d\"]");
  EXPECT_STREQ(failure.what(), failure.Describe().ToStdString().c_str());

  EXPECT_EQ(CharacterSetResult(12, UTF8Ref()).Describe().View(),
            "CharacterSetResult: UErrorCode=12 [U_ILLEGAL_CHAR_FOUND]");

  const CharacterSetResult success;
  EXPECT_TRUE(success.IsSuccess());
  EXPECT_EQ(success.Code(), 0);
  EXPECT_TRUE(success.CallName().Empty());
  EXPECT_TRUE(success.InvalidSequence().Empty());
}

TEST(CharacterSetResult, CopiesAndAssignmentsKeepEveryField) {
  const CharacterSetResult failure(11, UTF8Ref("ucnv_toUChars"), UTF8Ref("\\x81"));
  (void)failure.what();
  const CharacterSetResult copy(failure);
  CharacterSetResult assigned;
  assigned = failure;
  for (const CharacterSetResult* r : {&copy, static_cast<const CharacterSetResult*>(&assigned)}) {
    EXPECT_EQ(r->Code(), 11);
    EXPECT_EQ(r->CallName().View(), "ucnv_toUChars");
    EXPECT_EQ(r->InvalidSequence().View(), "\\x81");
    EXPECT_STREQ(r->what(), failure.what());
  }
  // Thrown by a caller that treats the failure as an error.
  EXPECT_THROW(throw copy, CharacterSetResult);
}

TEST(CharacterSetResult, InvalidSequenceTextWritesEachUnitInLowercaseHex) {
  EXPECT_EQ(CharacterSetResult::InvalidSequenceText(ConstData("\xC3\x28\x0a")).View(), "\\xc3\\x28\\x0a");
  const char16_t units[] = {0xD800, 0x4E2D, 0x000A};
  EXPECT_EQ(CharacterSetResult::InvalidSequenceText(UStringRef<UTF16>(units, units + 3)).View(),
            "\\xd800\\x4e2d\\x000a");
  EXPECT_TRUE(CharacterSetResult::InvalidSequenceText(ConstData()).Empty());
}

TEST(CharacterSetResult, ValidateUTF8ReportsTheFirstIllFormedSequence) {
  struct Case {
    const char* what;
    std::string_view bytes, invalid;  // empty invalid: well-formed
  } cases[] = {
      {"empty", "", ""},
      {"ASCII", "plain text", ""},
      {"two to four bytes", "\xc3\xa4\xe4\xb8\xad\xf0\x9f\x98\x80", ""},
      {"largest code point", "\xf4\x8f\xbf\xbf", ""},
      {"NUL is a character", std::string_view("a\0b", 3), ""},
      {"bad continuation", "\xc3\x28", "\\xc3"},
      {"overlong NUL", "a\xc0\x80", "\\xc0"},
      {"overlong three bytes", "\xe0\x80\xaf", "\\xe0"},
      {"overlong four bytes", "\xf0\x80\x80\xaf", "\\xf0"},
      {"high surrogate", "\xed\xa0\x80", "\\xed"},
      {"low surrogate", "x\xed\xbf\xbf", "\\xed"},
      {"above U+10FFFF", "\xf4\x90\x80\x80", "\\xf4"},
      {"lead byte F5", "\xf5\x80\x80\x80", "\\xf5"},
      {"stray continuation", "ab\x80", "\\x80"},
      {"byte FF", "\xff", "\\xff"},
      {"truncated at the end", "ok\xe4\xb8", "\\xe4\\xb8"},
      {"truncated four-byte", "\xf0\x9f\x98", "\\xf0\\x9f\\x98"},
      {"truncated before ASCII", "\xe4\xb8z", "\\xe4\\xb8"},
      {"first of two faults", "\xff\xc0\x80", "\\xff"},
  };
  for (const auto& c : cases) {
    const CharacterSetResult result = CharacterSetResult::ValidateUTF8(ConstData(c.bytes));
    EXPECT_EQ(result.IsSuccess(), c.invalid.empty()) << c.what;
    EXPECT_EQ(result.InvalidSequence().View(), c.invalid) << c.what;
    if (!c.invalid.empty()) {
      EXPECT_EQ(result.Code(), 10) << c.what;
      EXPECT_TRUE(result.CallName().Empty()) << c.what;
    }
  }
}

TEST(WindowsCharacterSetResult, CarriesTheSystemErrorInsteadOfALibraryCode) {
  const WindowsCharacterSetResult failure(84, UTF8Ref("WideCharToMultiByte"), UTF8Ref("\\xd800"));
  EXPECT_FALSE(failure.IsSuccess());
  EXPECT_EQ(failure.Code(), 84);
  EXPECT_EQ(failure.ErrorName().View(), "Invalid or incomplete multibyte or wide character");
  EXPECT_EQ(failure.Describe().View(),
            "WindowsCharacterSetResult: Error 84 (Invalid or incomplete multibyte or wide character) in "
            "WideCharToMultiByte");
  EXPECT_STREQ(failure.what(), failure.Describe().ToStdString().c_str());
  EXPECT_EQ(failure.InvalidSequence().View(), "\\xd800");

  // A code the system has no text for is still described.
  EXPECT_EQ(WindowsCharacterSetResult(1113, UTF8Ref()).Describe().View(),
            "WindowsCharacterSetResult: Error 1113 (unknown error 0x459)");
  EXPECT_TRUE(WindowsCharacterSetResult(0, UTF8Ref("MultiByteToWideChar")).IsSuccess());
}

}  // namespace
