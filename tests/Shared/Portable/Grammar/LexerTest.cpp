#include "Shared/Portable/Grammar/Lexer.h"

#include "Shared/Portable/Ascii/CaseLoweringFilter.h"
#include "Shared/Portable/Ascii/CharacterClass.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Grammar/CharacterLexeme.h"
#include "Shared/Portable/Grammar/FloatingPointNumeralLexeme.h"
#include "Shared/Portable/Grammar/IgnoredTextLexeme.h"
#include "Shared/Portable/Grammar/NumeralLexeme.h"
#include "Shared/Portable/Grammar/ReservedWordLexeme.h"
#include "Shared/Portable/Grammar/TextLexeme.h"
#include "Shared/Portable/Grammar/TimeNumeralLexeme.h"
#include "Shared/Portable/Grammar/WordLexeme.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

enum class Month { January = 1, February = 2, March = 3 };

// Sorted byte-wise.
constexpr ReservedWord<Month> kMonths[] = {{"feb", Month::February}, {"jan", Month::January}, {"mar", Month::March}};

// Writes every token it is given as one line of text, so that whole token
// sequences compare at once.
class TokenRecorder : public EndLexemeAcceptor,
                      public CharacterLexemeAcceptor,
                      public WordLexemeAcceptor,
                      public ReservedWordAcceptor<Month>,
                      public TimeNumeralLexemeAcceptor,
                      public FloatingPointNumeralLexemeAcceptor,
                      public NumeralLexemeAcceptor,
                      public TextLexemeAcceptor {
public:
  std::vector<std::string> tokens;

  void Start() override { tokens.clear(); }
  void End(std::uint32_t totalLength) override { Add("end " + std::to_string(totalLength)); }
  void AcceptCharacter(TokenExtent e, std::uint8_t c) override { Add(Where(e) + "char " + char(c)); }
  void AcceptWord(TokenExtent e, UTF8Ref text) override { Add(Where(e) + "word " + text.ToStdString()); }
  void AcceptReservedWord(TokenExtent e, Month m) override {
    Add(Where(e) + "month " + std::to_string(static_cast<int>(m)));
  }
  void UnknownWord(TokenExtent e, UTF8Ref text) override { Add(Where(e) + "unknown " + text.ToStdString()); }
  void WordTooLong(TokenExtent e) override { Add(Where(e) + "too long"); }
  void AcceptOneDigit(std::uint32_t v) override { Add("1 digit " + std::to_string(v)); }
  void AcceptTwoDigits(std::uint32_t v) override { Add("2 digits " + std::to_string(v)); }
  void AcceptThreeDigits(std::uint32_t v) override { Add("3 digits " + std::to_string(v)); }
  void AcceptFourDigits(std::uint32_t v) override { Add("4 digits " + std::to_string(v)); }
  void AcceptLongNumeral() override { Add("long numeral"); }
  void AcceptNumeral(double v) override {
    std::ostringstream s;
    s.precision(17);
    s << "float " << v;
    Add(s.str());
  }
  void AcceptNumeral(TokenExtent e, std::uint64_t v) override { Add(Where(e) + "number " + std::to_string(v)); }
  void NumeralTooLarge(TokenExtent e) override { Add(Where(e) + "number too large"); }
  // The slices depend on how the text was split; only their sum is a token.
  void AcceptText(TokenExtent, UTF8Ref piece) override { text_ += piece.ToStdString(); }
  void EndText(TokenExtent e) override {
    Add(Where(e) + "text " + text_);
    text_.clear();
  }

private:
  static std::string Where(TokenExtent e) { return std::to_string(e.start) + "-" + std::to_string(e.end) + " "; }
  void Add(std::string token) { tokens.push_back(std::move(token)); }
  std::string text_;
};

enum class Letters { Words, LoweredWords, Months, Text };
enum class Digits { Numerals, TimeNumerals, Floats };

// Blanks are skipped, letters and digits go to the chosen lexemes, and every
// other byte is a character token. Words have a buffer of 4 bytes.
class TestLexer : public Lexer {
public:
  TestLexer(TokenRecorder& r, Letters letters, Digits digits)
      : Lexer(r),
        letters_(letters),
        digits_(digits),
        buffer_{},
        blank_(WhitespaceSet()),
        character_(r),
        word_(LetterSet(), MutableData(buffer_, sizeof buffer_), r),
        loweredWord_(LetterSet(), MutableData(buffer_, sizeof buffer_), r, &Ascii::CaseLoweringFilter::Instance()),
        month_(kMonths, LetterSet(), MutableData(buffer_, sizeof buffer_), r, &Ascii::CaseLoweringFilter::Instance()),
        text_(LetterSet(), r),
        numeral_(r),
        timeNumeral_(r),
        float_(r) {}

protected:
  Lexeme& LexemeFor(std::uint8_t c) override {
    if (WhitespaceSet().Contains(c)) return blank_;
    if (LetterSet().Contains(c)) {
      switch (letters_) {
        case Letters::Words: return word_;
        case Letters::LoweredWords: return loweredWord_;
        case Letters::Months: return month_;
        case Letters::Text: return text_;
      }
    }
    if (DecimalDigitSet().Contains(c) || (c == '.' && digits_ == Digits::Floats)) {
      switch (digits_) {
        case Digits::Numerals: return numeral_;
        case Digits::TimeNumerals: return timeNumeral_;
        case Digits::Floats: return float_;
      }
    }
    return character_;
  }

private:
  Letters letters_;
  Digits digits_;
  std::uint8_t buffer_[4];
  IgnoredTextLexeme blank_;
  CharacterLexeme character_;
  WordLexeme word_;
  WordLexeme loweredWord_;
  ReservedWordLexeme<Month> month_;
  TextLexeme text_;
  NumeralLexeme numeral_;
  TimeNumeralLexeme timeNumeral_;
  FloatingPointNumeralLexeme float_;
};

std::vector<std::string> Tokens(std::string_view text, Letters letters, Digits digits) {
  TokenRecorder recorder;
  TestLexer lexer(recorder, letters, digits);
  DataReceiver::ReceiveAll(lexer, ConstData(text));
  return recorder.tokens;
}

struct LexerCase {
  const char* text;
  Letters letters;
  Digits digits;
  std::vector<std::string> tokens;
};

const LexerCase kCases[] = {
    {"Jan +- 5", Letters::Words, Digits::Numerals, {"0-3 word Jan", "4-5 char +", "5-6 char -", "7-8 number 5", "end 8"}},
    // A buffer of 4 bytes takes words of up to three letters.
    {"abc abcd abcdefg", Letters::Words, Digits::Numerals, {"0-3 word abc", "4-8 too long", "9-16 too long", "end 16"}},
    {"ABC,aBcD", Letters::LoweredWords, Digits::Numerals, {"0-3 word abc", "3-4 char ,", "4-8 too long", "end 8"}},
    {"Jan FEB apr Sept", Letters::Months, Digits::Numerals,
     {"0-3 month 1", "4-7 month 2", "8-11 unknown apr", "12-16 too long", "end 16"}},
    {"  ", Letters::Words, Digits::Numerals, {"end 2"}},
    {"", Letters::Words, Digits::Numerals, {"end 0"}},
    {"18446744073709551615 18446744073709551616 99999999999999999999999", Letters::Words, Digits::Numerals,
     {"0-20 number 18446744073709551615", "21-41 number too large", "42-65 number too large", "end 65"}},
    {"007x", Letters::Words, Digits::Numerals, {"0-3 number 7", "3-4 word x", "end 4"}},
    {"7 42 123 0042 12345 00000", Letters::Words, Digits::TimeNumerals,
     {"1 digit 7", "2 digits 42", "3 digits 123", "4 digits 42", "long numeral", "long numeral", "end 25"}},
    {"5. .5 . 1.25.5 12", Letters::Words, Digits::Floats,
     {"float 5", "float 0.5", "float 0", "float 1.25", "float 0.5", "float 12", "end 17"}},
    {"ab cd-ef", Letters::Text, Digits::Numerals, {"0-2 text ab", "3-5 text cd", "5-6 char -", "6-8 text ef", "end 8"}},
};

TEST(Lexer, TokenisesWholeTexts) {
  for (const LexerCase& c : kCases) EXPECT_EQ(Tokens(c.text, c.letters, c.digits), c.tokens) << c.text;
}

// However a text is cut into pieces, the lexer reports the same tokens.
TEST(Lexer, EverySplitGivesTheSameTokens) {
  for (const LexerCase& c : kCases) {
    const std::string_view text(c.text);
    for (std::size_t i = 0; i <= text.size(); ++i) {
      for (std::size_t j = i; j <= text.size(); ++j) {
        TokenRecorder recorder;
        TestLexer lexer(recorder, c.letters, c.digits);
        DataReceiver::ReceiveAllPieces(
            lexer, {ConstData(text.substr(0, i)), ConstData(text.substr(i, j - i)), ConstData(text.substr(j))});
        EXPECT_EQ(recorder.tokens, c.tokens) << c.text << " cut at " << i << " and " << j;
      }
    }
    TokenRecorder recorder;
    TestLexer lexer(recorder, c.letters, c.digits);
    lexer.Start();
    for (char ch : text) lexer.Receive(ConstData(&ch, 1));
    lexer.End();
    EXPECT_EQ(recorder.tokens, c.tokens) << c.text << " byte by byte";
  }
}

TEST(Lexer, TextIsReportedAsSlicesOfThePieces) {
  struct SliceRecorder : TokenRecorder {
    std::vector<std::string> slices;
    void AcceptText(TokenExtent e, UTF8Ref piece) override {
      slices.push_back(std::to_string(e.end) + ":" + piece.ToStdString());
    }
  } recorder;
  TestLexer lexer(recorder, Letters::Text, Digits::Numerals);
  DataReceiver::ReceiveAllPieces(lexer, {ConstData("ab"), ConstData("cd"), ConstData(" ")});
  EXPECT_EQ(recorder.slices, (std::vector<std::string>{"2:ab", "4:cd", "4:"}));
}

TEST(Lexer, ALexerReadsOneTextPerStart) {
  TokenRecorder recorder;
  TestLexer lexer(recorder, Letters::Words, Digits::Numerals);
  DataReceiver::ReceiveAllPieces(lexer, {ConstData("ab"), ConstData("c")});
  // The open word of the previous text must not leak into the next one.
  lexer.Start();
  lexer.Receive(ConstData("xy"));
  lexer.Start();
  lexer.Receive(ConstData("z 1"));
  lexer.End();
  EXPECT_EQ(recorder.tokens, (std::vector<std::string>{"0-1 word z", "2-3 number 1", "end 3"}));
}

TEST(Lexer, ExceptionsOfTheAcceptorsPassThrough) {
  struct Refusal {};
  struct RefusingRecorder : TokenRecorder {
    void UnknownWord(TokenExtent, UTF8Ref) override { throw Refusal(); }
  };
  RefusingRecorder inReceive;
  TestLexer lexer1(inReceive, Letters::Months, Digits::Numerals);
  EXPECT_THROW(DataReceiver::ReceiveAll(lexer1, ConstData("jan xyz ")), Refusal);

  RefusingRecorder inEnd;
  TestLexer lexer2(inEnd, Letters::Months, Digits::Numerals);
  lexer2.Start();
  lexer2.Receive(ConstData("jan xyz"));
  EXPECT_THROW(lexer2.End(), Refusal);
}

TEST(Lexer, ATextBeyondFourGigabytesOverflowsTheOffsets) {
  TokenRecorder recorder;
  TestLexer lexer(recorder, Letters::Words, Digits::Numerals);
  lexer.Start();
  lexer.Receive(ConstData("ab"));
  // Refused before a byte is read, so the range need not be backed by memory.
  static const std::uint8_t anchor = 0;
  const auto begin = reinterpret_cast<std::uintptr_t>(&anchor);
  const std::uintptr_t end = begin + std::numeric_limits<std::uint32_t>::max() - 1;
  const ConstData huge(reinterpret_cast<const std::uint8_t*>(begin), reinterpret_cast<const std::uint8_t*>(end));
  EXPECT_THROW(lexer.Receive(huge), RequiredValueWouldOverflow);
  EXPECT_TRUE(recorder.tokens.empty());
  lexer.Receive(ConstData(" c"));
  lexer.End();
  EXPECT_EQ(recorder.tokens, (std::vector<std::string>{"0-2 word ab", "3-4 word c", "end 4"}));
}

TEST(ReservedWordLexeme, AnUnsortedTableIsRefused) {
  constexpr ReservedWord<Month> unsorted[] = {{"jan", Month::January}, {"feb", Month::February}};
  constexpr ReservedWord<Month> duplicate[] = {{"feb", Month::January}, {"feb", Month::February}};
  TokenRecorder recorder;
  std::uint8_t buffer[4];
  using MonthLexeme = ReservedWordLexeme<Month>;
  EXPECT_THROW(MonthLexeme(unsorted, LetterSet(), MutableData(buffer, sizeof buffer), recorder), RequirementFailure);
  EXPECT_THROW(MonthLexeme(duplicate, LetterSet(), MutableData(buffer, sizeof buffer), recorder), RequirementFailure);
}

}  // namespace
