#include "Shared/Portable/JSON/JSONParser.h"

#include "Shared/Portable/Ascii/CharacterClass.h"
#include "Shared/Portable/JSON/JSONReceiver.h"
#include "Shared/Portable/Numbers/FloatingPointParsing.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/TextExceptions.h"

#include <cstring>

namespace {

constexpr std::uint8_t ByteOrderMarkBytes[3] = {0xEF, 0xBB, 0xBF};

bool IsBlank(char c) noexcept { return WhitespaceSet().Contains(static_cast<unsigned char>(c)); }
bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// The bytes that the one-letter escapes stand for, each reported as a
// one-byte Text from this table.
constexpr char EscapeLetters[] = "bfnrt";
constexpr char EscapedBytes[] = "\b\f\n\r\t";

}  // namespace

JSONParser::JSONParser() noexcept = default;
JSONParser::~JSONParser() = default;

void JSONParser::Start(const UTF8::Context* context) {
  (void)context;
  pending_.clear();
  Push(State::Value);
  depth_ = 0;
  memberName_ = false;
  byteOrderMarkLength_ = 0;
  state_ = State::ByteOrderMark;
  receiver_->StartDocument();
}

void JSONParser::Receive(UTF8Ref text) { Run(text.begin, text.begin + text.Length()); }

void JSONParser::End() {
  if (state_ == State::ByteOrderMark) PassOnByteOrderMarkBuffer();
  if (pending_.empty()) {
    if (state_ == State::MoreDigits || state_ == State::FractionPoint || state_ == State::ExponentMark) {
      FinishNumber();
      state_ = State::Blanks;
    }
    if (state_ == State::Blanks) {
      receiver_->EndDocument();
      return;
    }
  }
  throw InvalidJSON();
}

void JSONParser::Run(const char* p, const char* end) {
  while (p < end) {
    switch (state_) {
      case State::ByteOrderMark:
        p = StepByteOrderMark(p, end);
        break;
      case State::Blanks:
        p = StepBlanks(p, end);
        break;
      case State::Value:
        p = StepValue(p);
        break;
      case State::ArrayFirst:
      case State::ArrayNext:
      case State::ObjectFirst:
      case State::ObjectNext:
        p = StepContainer(p);
        break;
      case State::Colon:
        if (*p++ != ':') throw InvalidJSON();
        state_ = State::Blanks;
        break;
      case State::NameQuote:
        if (*p++ != '"') throw InvalidJSON();
        state_ = State::String;
        break;
      case State::String:
        p = StepString(p, end);
        break;
      case State::Escape:
        p = StepEscape(p);
        break;
      case State::HexDigits:
        p = StepHexDigit(p);
        break;
      case State::SecondEscape:
        if (*p != "\\u"[secondEscapeMatched_]) throw InvalidJSON();
        if (++secondEscapeMatched_ == 2) state_ = State::HexDigits;
        ++p;
        break;
      case State::Keyword:
        p = StepKeyword(p);
        break;
      case State::Sign:
      case State::IntegerStart:
      case State::Digits:
      case State::MoreDigits:
      case State::FractionPoint:
      case State::ExponentMark:
      case State::ExponentSign:
        p = StepNumber(p);
        break;
    }
  }
}

const char* JSONParser::StepByteOrderMark(const char* p, const char* end) {
  while (p < end && byteOrderMarkLength_ < sizeof byteOrderMark_)
    byteOrderMark_[byteOrderMarkLength_++] = static_cast<std::uint8_t>(*p++);
  if (byteOrderMarkLength_ == sizeof byteOrderMark_) PassOnByteOrderMarkBuffer();
  return p;
}

void JSONParser::PassOnByteOrderMarkBuffer() {
  state_ = State::Blanks;
  if (byteOrderMarkLength_ == sizeof byteOrderMark_ &&
      std::memcmp(byteOrderMark_, ByteOrderMarkBytes, sizeof byteOrderMark_) == 0)
    return;
  const char* bytes = reinterpret_cast<const char*>(byteOrderMark_);
  Run(bytes, bytes + byteOrderMarkLength_);
}

const char* JSONParser::StepBlanks(const char* p, const char* end) {
  while (p < end && IsBlank(*p)) ++p;
  if (p == end) return p;
  if (pending_.empty()) throw InvalidJSON();  // text after the document
  state_ = pending_.back();
  pending_.pop_back();
  return p;
}

const char* JSONParser::StepValue(const char* p) {
  switch (*p) {
    case '"':
      receiver_->StartString();
      memberName_ = false;
      state_ = State::String;
      return p + 1;
    case '[':
      OpenContainer();
      receiver_->StartArray();
      Push(State::ArrayFirst);
      state_ = State::Blanks;
      return p + 1;
    case '{':
      OpenContainer();
      receiver_->StartObject();
      Push(State::ObjectFirst);
      state_ = State::Blanks;
      return p + 1;
    case 't':
      keyword_ = "true";
      break;
    case 'f':
      keyword_ = "false";
      break;
    case 'n':
      keyword_ = "null";
      break;
    default:
      if (*p != '-' && !IsDigit(*p)) throw InvalidJSON();
      numberLength_ = 0;
      state_ = State::Sign;
      return p;
  }
  keywordMatched_ = 0;
  state_ = State::Keyword;
  return p;
}

const char* JSONParser::StepContainer(const char* p) {
  const bool array = state_ == State::ArrayFirst || state_ == State::ArrayNext;
  const bool first = state_ == State::ArrayFirst || state_ == State::ObjectFirst;
  if (*p == (array ? ']' : '}')) {
    CloseContainer();
    if (array)
      receiver_->EndArray();
    else
      receiver_->EndObject();
    state_ = State::Blanks;
    return p + 1;
  }
  if (!first && *p != ',') throw InvalidJSON();
  if (array) {
    Push(State::ArrayNext);
    Push(State::Value);
  } else {
    // Popped in reverse: the name's quote, its text, the colon, the value.
    Push(State::ObjectNext);
    Push(State::Value);
    Push(State::Colon);
    Push(State::NameQuote);
    receiver_->StartMemberName();
    memberName_ = true;
  }
  state_ = State::Blanks;
  return first ? p : p + 1;
}

const char* JSONParser::StepString(const char* p, const char* end) {
  const char* run = p;
  while (p < end && *p != '"' && *p != '\\') ++p;
  if (p != run) receiver_->Text(UTF8Ref(run, p));
  if (p == end) return p;
  if (*p == '"') {
    if (memberName_)
      receiver_->EndMemberName();
    else
      receiver_->EndString();
    state_ = State::Blanks;
  } else {
    state_ = State::Escape;
  }
  return p + 1;
}

const char* JSONParser::StepEscape(const char* p) {
  const char c = *p;
  if (c == '"' || c == '/' || c == '\\') {
    receiver_->Text(UTF8Ref(p, p + 1));
  } else if (c == 'u') {
    unitIndex_ = 0;
    units_[0] = 0;
    hexDigits_ = 0;
    state_ = State::HexDigits;
    return p + 1;
  } else if (const char* letter = c == '\0' ? nullptr : std::strchr(EscapeLetters, c)) {
    const char* byte = EscapedBytes + (letter - EscapeLetters);
    receiver_->Text(UTF8Ref(byte, byte + 1));
  } else {
    throw InvalidJSON();
  }
  state_ = State::String;
  return p + 1;
}

const char* JSONParser::StepHexDigit(const char* p) {
  const auto c = static_cast<unsigned char>(*p);
  if (!HexDigitSet().Contains(c)) throw InvalidJSON();
  units_[unitIndex_] = static_cast<char16_t>(units_[unitIndex_] * 16 + HexDigitValue(c));
  if (++hexDigits_ == 4) FinishUnicodeEscape();
  return p + 1;
}

void JSONParser::FinishUnicodeEscape() {
  const char16_t unit = units_[unitIndex_];
  const bool high = unit >= 0xD800 && unit < 0xDC00;
  const bool low = unit >= 0xDC00 && unit < 0xE000;
  if (unitIndex_ == 0 && high) {
    unitIndex_ = 1;
    units_[1] = 0;
    hexDigits_ = 0;
    secondEscapeMatched_ = 0;
    state_ = State::SecondEscape;
    return;
  }
  if (unitIndex_ == 1 ? !low : low) throw InvalidJSON();
  const AutoUString<UTF8> utf8 = ConvertUTF16ToUTF8(UStringRef<UTF16>(units_, units_ + unitIndex_ + 1));
  receiver_->Text(utf8.Ref());
  state_ = State::String;
}

const char* JSONParser::StepKeyword(const char* p) {
  if (*p != keyword_[keywordMatched_]) throw InvalidJSON();
  if (keyword_[++keywordMatched_] == '\0') {
    if (keyword_[0] == 'n')
      receiver_->Null();
    else
      receiver_->Bool(keyword_[0] == 't');
    state_ = State::Blanks;
  }
  return p + 1;
}

const char* JSONParser::StepNumber(const char* p) {
  const char c = *p;
  switch (state_) {
    case State::Sign:
      state_ = State::IntegerStart;
      if (c != '-') return p;
      break;
    case State::IntegerStart:
      if (c == '0') {
        state_ = State::FractionPoint;
        break;
      }
      if (c < '1' || c > '9') throw InvalidJSON();
      numberPart_ = NumberPart::Integer;
      state_ = State::Digits;
      return p;
    case State::Digits:
      if (!IsDigit(c)) throw InvalidJSON();
      state_ = State::MoreDigits;
      break;
    case State::MoreDigits:
      if (IsDigit(c)) break;
      if (numberPart_ == NumberPart::Integer) {
        state_ = State::FractionPoint;
      } else if (numberPart_ == NumberPart::Fraction) {
        state_ = State::ExponentMark;
      } else {
        FinishNumber();
        state_ = State::Blanks;
      }
      return p;
    case State::FractionPoint:
      if (c != '.') {
        FinishNumber();
        state_ = State::Blanks;
        return p;
      }
      numberPart_ = NumberPart::Fraction;
      state_ = State::Digits;
      break;
    case State::ExponentMark:
      if (c != 'e' && c != 'E') {
        FinishNumber();
        state_ = State::Blanks;
        return p;
      }
      state_ = State::ExponentSign;
      break;
    case State::ExponentSign:
      if (!IsDigit(c) && c != '+' && c != '-') throw InvalidJSON();
      numberPart_ = NumberPart::Exponent;
      state_ = State::Digits;
      if (IsDigit(c)) return p;
      break;
    default:
      throw InvalidJSON();
  }
  AppendToNumber(c);
  return p + 1;
}

void JSONParser::AppendToNumber(char c) {
  if (numberLength_ == NumberCapacity) throw DataOverflow();
  number_[numberLength_++] = c;
}

void JSONParser::FinishNumber() {
  const UTF8Ref text(number_, number_ + numberLength_);
  if (std::memchr(number_, '.', numberLength_) != nullptr) {
    receiver_->Float(ParseFloatingPoint(text).value);
    return;
  }
  std::int64_t value = 0;
  if (TryParseSigned64(text, value) != ParseStatus::Parsed) throw InvalidJSON();
  receiver_->Integer(value);
}

void JSONParser::OpenContainer() {
  if (depth_ == MaximumNestingDepth) throw JSONNestingTooDeep();
  ++depth_;
}

void JSONParser::CloseContainer() noexcept { --depth_; }
