// A push parser of JSON text: Start, Receive with pieces split at any byte
// (inside a string, an escape, a number or a keyword too), End. It reports
// what it finds to its JSONReceiver as it goes and never blocks for input.
// After an exception its state is undefined: Start it again for a new text.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/UTextReceiver.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class JSONReceiver;

// The text is not one JSON value optionally surrounded by blanks.
class InvalidJSON : public DebuggableException {};
// The text opens more than JSONParser::MaximumNestingDepth arrays and objects
// inside one another.
class JSONNestingTooDeep : public DebuggableException {};

class JSONParser : public UTextReceiver<UTF8> {
public:
  // The deepest nesting of arrays and objects accepted. Texts come from peers,
  // and the trees built from them are released and written level by level.
  static constexpr std::size_t MaximumNestingDepth = 512;

  JSONParser() noexcept;
  ~JSONParser() override;

  // The target of the events, not owned; set before Start.
  void SetReceiver(JSONReceiver* receiver) noexcept { receiver_ = receiver; }

  // Resets the parser for a new document and reports StartDocument.
  void Start(const UTF8::Context* context = nullptr) override;
  void Receive(UTF8Ref text) override;
  // Reports EndDocument when the text held exactly one complete value, else
  // raises InvalidJSON.
  void End() override;

private:
  enum class State : std::uint8_t {
    ByteOrderMark,
    Blanks,
    Value,
    ArrayFirst,
    ArrayNext,
    ObjectFirst,
    ObjectNext,
    Colon,
    NameQuote,
    String,
    Escape,
    HexDigits,
    SecondEscape,
    Keyword,
    Sign,
    IntegerStart,
    Digits,
    MoreDigits,
    FractionPoint,
    ExponentMark,
    ExponentSign,
  };

  // Numbers longer than this raise DataOverflow.
  static constexpr std::size_t NumberCapacity = 128;

  enum class NumberPart : std::uint8_t { Integer, Fraction, Exponent };

  void Run(const char* p, const char* end);
  // Each step reads the character at p and returns p, or p + 1 when it
  // consumed it (the String and Blanks steps consume whole runs).
  const char* StepByteOrderMark(const char* p, const char* end);
  const char* StepBlanks(const char* p, const char* end);
  const char* StepValue(const char* p);
  const char* StepContainer(const char* p);
  const char* StepString(const char* p, const char* end);
  const char* StepEscape(const char* p);
  const char* StepHexDigit(const char* p);
  const char* StepKeyword(const char* p);
  const char* StepNumber(const char* p);

  void PassOnByteOrderMarkBuffer();
  void Push(State state) { pending_.push_back(state); }
  // Raises JSONNestingTooDeep before the receiver hears of one container too many.
  void OpenContainer();
  void CloseContainer() noexcept;
  void AppendToNumber(char c);
  void FinishNumber();
  void FinishUnicodeEscape();

  JSONReceiver* receiver_ = nullptr;
  State state_ = State::ByteOrderMark;
  // What must follow the construct being read, the next one on top. It grows
  // with the nesting depth only, which OpenContainer bounds.
  std::vector<State> pending_;
  std::size_t depth_ = 0;
  bool memberName_ = false;

  char16_t units_[2] = {};
  std::uint8_t unitIndex_ = 0;
  std::uint8_t hexDigits_ = 0;
  std::uint8_t secondEscapeMatched_ = 0;

  char number_[NumberCapacity] = {};
  std::size_t numberLength_ = 0;
  NumberPart numberPart_ = NumberPart::Integer;

  // "true", "false" or "null", and how many of its letters came so far.
  const char* keyword_ = nullptr;
  std::uint8_t keywordMatched_ = 0;

  std::uint8_t byteOrderMark_[3] = {};
  std::uint8_t byteOrderMarkLength_ = 0;
};
