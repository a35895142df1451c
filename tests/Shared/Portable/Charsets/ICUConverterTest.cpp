#include "Shared/Portable/Charsets/ICUConverter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using NamedText = AutoUString<IANANamedTextEncoding>;

constexpr InvalidCharacterAction Stop = InvalidCharacterAction::Stop;
constexpr InvalidCharacterAction Escape = InvalidCharacterAction::Escape;
constexpr InvalidCharacterAction Substitute = InvalidCharacterAction::Substitute;

NamedText Labelled(std::string_view bytes, std::string_view encoding) {
  return NamedText(UStringRef<IANANamedTextEncoding>(bytes), IANANamedTextEncoding(UTF8Ref(encoding)));
}

std::string Repeat(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(ICUConverter, KnowsItsSetByTheCanonicalNameOfWhatItOpened) {
  struct Case {
    const char* name;
    std::string_view canonical;
    bool utf8, singleByte;
  } cases[] = {
      {"utf8", "UTF-8", true, false},
      {"UTF-8", "UTF-8", true, false},
      {"latin1", "ISO_8859-1:1987", false, false},
      {"cp1252", "windows-1252", false, true},
      {"ascii", "ANSI_X3.4-1968", false, false},
      {"MS874", "windows-874-2000", false, true},
      {"korean", "windows-949-2000", false, false},
      {"sjis", "Shift_JIS", false, false},
  };
  for (const auto& c : cases) {
    const ICUConverter converter(c.name, Stop);
    EXPECT_EQ(converter.Name().View(), c.canonical) << c.name;
    EXPECT_EQ(converter.IsUTF8(), c.utf8) << c.name;
    EXPECT_EQ(converter.IsSingleByte(), c.singleByte) << c.name;
    EXPECT_EQ(converter.Action(), Stop);
  }
  EXPECT_EQ(ICUConverter("UTF-16LE", Stop).MinCharSize(), 2);
  EXPECT_EQ(ICUConverter("UTF-8", Stop).MinCharSize(), 1);
}

TEST(ICUConverter, NameFormsAndTheDefaultSet) {
  EXPECT_EQ(ICUConverter(UTF8Ref("cp1251"), Stop).Name().View(), "windows-1251");
  EXPECT_EQ(ICUConverter(IANANamedTextEncoding(UTF8Ref("koi8-r")), Stop).Name().View(), "KOI8-R");
  // An absent or empty name opens the configured local code page.
  EXPECT_EQ(ICUConverter(static_cast<const char*>(nullptr), Stop).Name().View(), "windows-1252");
  EXPECT_EQ(ICUConverter(UTF8Ref(), Stop).Name().View(), "windows-1252");
  EXPECT_EQ(ICUConverter(IANANamedTextEncoding(), Stop).Name().View(), "windows-1252");
}

TEST(ICUConverter, OpeningFailuresThrowTheLibraryResult) {
  try {
    ICUConverter converter("no-such-set", Stop);
    FAIL() << "opened";
  } catch (const ICUResult& failure) {
    EXPECT_FALSE(failure.IsSuccess());
    EXPECT_EQ(failure.CallName().View(), "ucnv_open");
  }
  try {
    ICUConverter converter("UTF-8", static_cast<InvalidCharacterAction>(3));
    FAIL() << "opened";
  } catch (const ICUResult& failure) {
    EXPECT_EQ(failure.Code(), 1);
    EXPECT_EQ(failure.CallName().View(), "InvalidCharacterAction");
  }
}

TEST(ICUConverter, ReopeningReplacesTheSetAndAFailedReopenKeepsTheOld) {
  ICUConverter converter("UTF-8", Substitute);
  converter.Open(UTF8Ref("latin1"));
  EXPECT_EQ(converter.Name().View(), "ISO_8859-1:1987");
  EXPECT_FALSE(converter.IsUTF8());
  EXPECT_THROW(converter.Open(UTF8Ref("no-such-set")), ICUResult);
  EXPECT_EQ(converter.Name().View(), "ISO_8859-1:1987");
  AutoUString<UTF8> text;
  EXPECT_TRUE(converter.ToUTF8(ConstData("\xe9"), text).IsSuccess());
  EXPECT_EQ(text.View(), "\xc3\xa9");
}

// What each action does to a character the target set lacks, and to input
// that is not well-formed.
TEST(ICUConverter, ActionsOnUnconvertibleCharactersFromUTF8) {
  struct Case {
    const char* set;
    InvalidCharacterAction action;
    std::string_view utf8;
    std::string_view output;  // unused on failure
    std::int64_t code;        // 0 for success
    std::string_view invalid;
  } cases[] = {
      {"US-ASCII", Stop, "a\xe4\xb8\xad" "b", "", 10, "\\x4e2d"},
      {"US-ASCII", Escape, "a\xe4\xb8\xad" "b", "a{U+4E2D}b", 0, ""},
      {"US-ASCII", Escape, "\xf0\x9f\x98\x80", "{U+1F600}", 0, ""},
      {"US-ASCII", Substitute, "a\xe4\xb8\xad" "b", "a?b", 0, ""},
      {"windows-1252", Stop, "\xe2\x82\xac\xe4\xb8\xad", "", 10, "\\x4e2d"},
      {"windows-1252", Substitute, "\xe2\x82\xac\xe4\xb8\xad", "\x80?", 0, ""},
      {"windows-1252", Escape, "caf\xc3\xa9", "caf\xe9", 0, ""},
      // Ill-formed UTF-8 fails under Stop and Substitute; Escape writes its bytes.
      {"windows-1252", Stop, "a\xe4\xb8", "", 11, "\\xe4\\xb8"},
      {"windows-1252", Substitute, "a\xe4\xb8", "", 12, "\\xe4\\xb8"},
      {"windows-1252", Substitute, "a\xc0\x80z", "", 12, "\\xc0"},
      {"windows-1252", Escape, "a\xc0\x80z", "a%XC0%X80z", 0, ""},
      {"Shift_JIS", Stop, "\xe4\xb8\xad", "\x92\x86", 0, ""},
  };
  for (const auto& c : cases) {
    ICUConverter converter(c.set, c.action);
    NamedText output = Labelled("untouched", "x-old");
    const CharacterSetResult result = converter.FromUTF8(UTF8Ref(c.utf8), output);
    const std::string context = std::string(c.set) + " action " + std::to_string(static_cast<int>(c.action));
    EXPECT_EQ(result.IsSuccess(), c.code == 0) << context << ": " << result.what();
    if (c.code == 0) {
      EXPECT_EQ(output.View(), c.output) << context;
      EXPECT_EQ(output.EncodingRecord().View(), converter.Name().View()) << context;
    } else {
      EXPECT_EQ(result.Code(), c.code) << context;
      EXPECT_EQ(result.InvalidSequence().View(), c.invalid) << context;
      EXPECT_EQ(output.View(), "untouched") << context;
      EXPECT_EQ(output.EncodingRecord().View(), "x-old") << context;
    }
  }
}

TEST(ICUConverter, ActionsOnUnreadableBytesToUTF8) {
  struct Case {
    const char* set;
    InvalidCharacterAction action;
    std::string_view bytes;
    std::string_view utf8;
    std::int64_t code;
    std::string_view invalid;
  } cases[] = {
      {"windows-1252", Stop, "caf\xe9 \x80", "caf\xc3\xa9 \xe2\x82\xac", 0, ""},
      {"US-ASCII", Stop, "a\xff" "b", "", 12, "\\xff"},
      {"US-ASCII", Escape, "a\xff" "b", "a%XFFb", 0, ""},
      {"US-ASCII", Substitute, "a\xff" "b", "", 12, "\\xff"},  // illegal, not unassigned
      {"Shift_JIS", Stop, "a\x81", "", 11, "\\x81"},            // truncated
      {"Shift_JIS", Substitute, "a\x81", "", 11, "\\x81"},
      {"Shift_JIS", Escape, "a\x81", "a%X81", 0, ""},
      {"Shift_JIS", Stop, "\x92\x86", "\xe4\xb8\xad", 0, ""},
      {"Shift_JIS", Substitute, "\x92\x86", "\xe4\xb8\xad", 0, ""},
      {"UTF-8", Stop, "\xff kept", "\xff kept", 0, ""},  // UTF-8 in, UTF-8 out: copied as it is
  };
  for (const auto& c : cases) {
    ICUConverter converter(c.set, c.action);
    AutoUString<UTF8> output(UTF8Ref("untouched"));
    const CharacterSetResult result = converter.ToUTF8(ConstData(c.bytes), output);
    const std::string context = std::string(c.set) + " action " + std::to_string(static_cast<int>(c.action));
    EXPECT_EQ(result.IsSuccess(), c.code == 0) << context << ": " << result.what();
    if (c.code == 0) {
      EXPECT_EQ(output.View(), c.utf8) << context;
    } else {
      EXPECT_EQ(result.Code(), c.code) << context;
      EXPECT_EQ(result.InvalidSequence().View(), c.invalid) << context;
      EXPECT_EQ(output.View(), "untouched") << context;
    }
  }
}

TEST(ICUConverter, ResultsNameTheLibraryCallThatGaveThem) {
  AutoUString<UTF8> utf8;
  NamedText named;
  ICUConverter substituting("windows-1252", Substitute);
  EXPECT_EQ(substituting.ToUTF8(ConstData("x"), utf8).CallName().View(), "ucnv_toAlgorithmic");
  EXPECT_EQ(substituting.FromUTF8(UTF8Ref("x"), named).CallName().View(), "ucnv_fromAlgorithmic");
  ICUConverter stopping("windows-1252", Stop);
  // Two steps through UTF-16: the last step's result.
  EXPECT_EQ(stopping.ToUTF8(ConstData("x"), utf8).CallName().View(), "ucnv_fromUChars");
  EXPECT_EQ(stopping.FromUTF8(UTF8Ref("\xe4\xb8\xad"), named).CallName().View(), "ucnv_fromUChars");
  EXPECT_EQ(ICUConverter("US-ASCII", Stop).ToUTF8(ConstData("\xff"), utf8).CallName().View(), "ucnv_toUChars");
  // Empty input needs no call.
  const CharacterSetResult empty = stopping.ToUTF8(ConstData(), utf8);
  EXPECT_TRUE(empty.IsSuccess());
  EXPECT_TRUE(empty.CallName().Empty());
  EXPECT_TRUE(utf8.Empty());
}

TEST(ICUConverter, UTF16InAndOut) {
  ICUConverter converter("Shift_JIS", Stop);
  AutoUString<UTF16> units;
  ASSERT_TRUE(converter.ToUTF16(ConstData("a\x92\x86"), units).IsSuccess());
  EXPECT_EQ(units.View(), u"a\u4E2D");
  NamedText bytes;
  ASSERT_TRUE(converter.FromUTF16(units.Ref(), bytes).IsSuccess());
  EXPECT_EQ(bytes.View(), "a\x92\x86");
  EXPECT_EQ(bytes.EncodingRecord().View(), "Shift_JIS");

  // A lone surrogate cannot be written; the failure shows the unit.
  const char16_t lone[] = {u'a', 0xD800, u'b'};
  NamedText kept = Labelled("kept", "x");
  const CharacterSetResult failure = converter.FromUTF16(UStringRef<UTF16>(lone, lone + 3), kept);
  EXPECT_FALSE(failure.IsSuccess());
  EXPECT_EQ(failure.CallName().View(), "ucnv_fromUChars");
  EXPECT_EQ(failure.InvalidSequence().View(), "\\xd800");
  EXPECT_EQ(kept.View(), "kept");
  EXPECT_EQ(failure.Describe().View(),
            "CharacterSetResult: UErrorCode=12 [U_ILLEGAL_CHAR_FOUND] in ucnv_fromUChars [\"\\xd800\"]");
}

// Outputs longer than the first estimate are converted again into a buffer
// of the length the library asks for.
TEST(ICUConverter, OutputsBeyondTheFirstEstimate) {
  AutoUString<UTF16> units;
  ASSERT_TRUE(ICUConverter("US-ASCII", Escape).ToUTF16(ConstData(std::string(100, '\xff')), units).IsSuccess());
  EXPECT_EQ(units.Length(), 400u);
  EXPECT_EQ(units.View().substr(0, 8), u"%XFF%XFF");

  NamedText escaped;
  ASSERT_TRUE(ICUConverter("US-ASCII", Escape).FromUTF8(UTF8Ref(Repeat("\xe4\xb8\xad", 100)), escaped).IsSuccess());
  EXPECT_EQ(escaped.View(), Repeat("{U+4E2D}", 100));

  AutoUString<UTF8> utf8;
  for (auto action : {Stop, Escape, Substitute}) {
    ASSERT_TRUE(ICUConverter("windows-1252", action).ToUTF8(ConstData(std::string(100, '\x80')), utf8).IsSuccess());
    EXPECT_EQ(utf8.View(), Repeat("\xe2\x82\xac", 100));
  }
}

TEST(ICUConverter, ConvertBetweenLabelledTexts) {
  ICUConverter utf8("UTF-8", Stop), alsoUTF8("utf8", Stop), latin1("latin1", Stop), cp1252("windows-1252", Stop),
      latin9("ISO-8859-15", Stop), ascii("US-ASCII", Stop);
  NamedText output;

  // The same set on both sides: the text is copied with its own label, even
  // bytes that are not UTF-8.
  ASSERT_TRUE(utf8.Convert(Labelled("\xff", "UTF-8"), alsoUTF8, output).IsSuccess());
  EXPECT_EQ(output.View(), "\xff");
  EXPECT_EQ(output.EncodingRecord().View(), "UTF-8");

  // From UTF-8: the text must say it is UTF-8, or be ASCII.
  ASSERT_TRUE(utf8.Convert(Labelled("caf\xc3\xa9", "utf-8"), cp1252, output).IsSuccess());
  EXPECT_EQ(output.View(), "caf\xe9");
  EXPECT_EQ(output.EncodingRecord().View(), "windows-1252");
  ASSERT_TRUE(utf8.Convert(Labelled("plain", "Shift_JIS"), cp1252, output).IsSuccess());
  EXPECT_EQ(output.View(), "plain");
  EXPECT_FALSE(utf8.Convert(Labelled("caf\xc3\xa9", "Shift_JIS"), cp1252, output).IsSuccess());
  EXPECT_TRUE(output.Empty());  // emptied before the conversion starts

  // Into UTF-8.
  ASSERT_TRUE(latin1.Convert(Labelled("caf\xe9", "latin1"), utf8, output).IsSuccess());
  EXPECT_EQ(output.View(), "caf\xc3\xa9");
  EXPECT_EQ(output.EncodingRecord().View(), "UTF-8");

  // Between two other sets, through UTF-16.
  ASSERT_TRUE(cp1252.Convert(Labelled("\x80 \xe9", "windows-1252"), latin9, output).IsSuccess());
  EXPECT_EQ(output.View(), "\xa4 \xe9");
  EXPECT_EQ(output.EncodingRecord().View(), "ISO-8859-15");
  const CharacterSetResult failure = cp1252.Convert(Labelled("a\x80", "windows-1252"), ascii, output);
  EXPECT_FALSE(failure.IsSuccess());
  EXPECT_EQ(failure.InvalidSequence().View(), "\\x20ac");
  EXPECT_TRUE(output.Empty());
}

}  // namespace
