#include "Shared/Portable/Dates/XMLDuration.h"

#include "Shared/Portable/Numbers/IntegerFormatting.h"

#include <limits>

namespace {

constexpr std::uint64_t microsecondsPerSecond = 1000000;
constexpr std::uint64_t microsecondsPerMinute = 60 * microsecondsPerSecond;
constexpr std::uint64_t microsecondsPerHour = 60 * microsecondsPerMinute;
constexpr std::uint64_t microsecondsPerDay = 24 * microsecondsPerHour;

[[noreturn]] void ThrowSyntax() { throw InvalidXMLDuration("Could not convert XMLDuration to TimeInterval"); }

[[noreturn]] void ThrowOverflow() {
  throw InvalidXMLDuration("Could not convert XMLDuration to TimeInterval due to integer overflow.");
}

[[noreturn]] void ThrowPrecision() {
  throw InvalidXMLDuration(
      "Could not convert XMLDuration to TimeInterval: cannot handle more than microsecond precision.");
}

}  // namespace

AutoUString<UTF8> FormatXMLDuration(std::int64_t interval) {
  AutoUString<UTF8> text;
  if (interval == 0) {
    text.Assign("PT0S");
    return text;
  }
  // The magnitude in unsigned arithmetic, so the most negative value has one too.
  std::uint64_t v = static_cast<std::uint64_t>(interval);
  if (interval < 0) {
    text.Append('-');
    v = 0 - v;
  }
  text.Append('P');
  if (v >= microsecondsPerDay) {
    text.Append(FormatDecimalU64(v / microsecondsPerDay, 1).Ref());
    text.Append('D');
    v %= microsecondsPerDay;
  }
  if (v == 0) return text;
  text.Append('T');
  if (v >= microsecondsPerHour) {
    text.Append(FormatDecimalU64(v / microsecondsPerHour, 1).Ref());
    text.Append('H');
    v %= microsecondsPerHour;
  }
  if (v >= microsecondsPerMinute) {
    text.Append(FormatDecimalU64(v / microsecondsPerMinute, 1).Ref());
    text.Append('M');
    v %= microsecondsPerMinute;
  }
  if (v > 0) {
    text.Append(FormatDecimalU64(v / microsecondsPerSecond, 1).Ref());
    if (v % microsecondsPerSecond > 0) {
      text.Append('.');
      text.Append(FormatDecimalU64(v % microsecondsPerSecond, 6).Ref());
    }
    text.Append('S');
  }
  return text;
}

std::int64_t ParseXMLDuration(UTF8Ref text) {
  XMLDurationParser parser;
  for (const char* p = text.begin; p < text.end; ++p) parser.Take(*p);
  return parser.Finish();
}

void XMLDurationParser::Take(char c) {
  std::uint32_t designator = 0;
  switch (c) {
    case '-': designator = Minus; break;
    case 'P': designator = Period; break;
    case 'D': designator = Day; break;
    case 'T': designator = Time; break;
    case 'H': designator = Hour; break;
    case 'M': designator = Minute; break;
    case '.': designator = Point; break;
    case 'S': designator = Second; break;
    default: break;
  }
  if ((allowed_ & designator) == 0) {
    if (c >= '0' && c <= '9' && digitsAllowed_) {
      TakeDigit(static_cast<std::uint32_t>(c - '0'));
      return;
    }
    ThrowSyntax();
  }
  switch (designator) {
    case Minus:
      negative_ = true;
      allowed_ &= ~std::uint32_t{Minus};
      break;
    case Period:
      StartNumber(true);
      allowed_ = Day | Time;
      break;
    case Day:
      RequireDigitSeen();
      days_ = number_;
      componentCompleted_ = true;
      StartNumber(false);
      allowed_ &= ~std::uint32_t{Day};
      break;
    case Time:
      if (digitSeen_) ThrowSyntax();
      componentCompleted_ = false;
      StartNumber(true);
      allowed_ = Hour | Minute | Point | Second;
      break;
    case Hour:
      RequireDigitSeen();
      hours_ = number_;
      componentCompleted_ = true;
      StartNumber(true);
      allowed_ &= ~std::uint32_t{Hour};
      break;
    case Minute:
      RequireDigitSeen();
      minutes_ = number_;
      componentCompleted_ = true;
      StartNumber(true);
      allowed_ &= ~std::uint32_t{Hour | Minute};
      break;
    case Point:
      RequireDigitSeen();
      wholeSeconds_ = number_;
      inFraction_ = true;
      StartNumber(true);
      allowed_ &= ~std::uint32_t{Hour | Minute | Point};
      break;
    case Second:
      RequireDigitSeen();
      if (inFraction_) {
        seconds_ = wholeSeconds_;
        if (scale_ > microsecondsPerSecond) ThrowPrecision();
        microseconds_ = static_cast<std::uint32_t>(microsecondsPerSecond / scale_) * number_;
      } else {
        seconds_ = number_;
      }
      componentCompleted_ = true;
      inFraction_ = false;
      StartNumber(false);
      allowed_ = 0;
      break;
    default:
      break;
  }
}

void XMLDurationParser::TakeDigit(std::uint32_t digit) {
  if (__builtin_mul_overflow(number_, 10u, &number_) || __builtin_add_overflow(number_, digit, &number_))
    ThrowOverflow();
  // Beyond a microsecond's scale the fraction is refused anyway; holding the
  // scale there keeps it from wrapping on long runs of leading zeros.
  if (scale_ <= microsecondsPerSecond) scale_ *= 10;
  digitSeen_ = true;
}

void XMLDurationParser::RequireDigitSeen() const {
  if (!digitSeen_) ThrowSyntax();
}

void XMLDurationParser::StartNumber(bool digitsAllowed) noexcept {
  digitsAllowed_ = digitsAllowed;
  digitSeen_ = false;
  number_ = 0;
  scale_ = 1;
}

std::int64_t XMLDurationParser::Finish() const {
  if (digitSeen_ || inFraction_ || !componentCompleted_) ThrowSyntax();
  // The products of the hours and smaller components fit 64 unsigned bits;
  // those of the days and the sum may not, nor the result the signed range.
  std::uint64_t total = 0;
  if (__builtin_mul_overflow(std::uint64_t{days_}, microsecondsPerDay, &total)) ThrowOverflow();
  for (std::uint64_t part : {std::uint64_t{hours_} * microsecondsPerHour, std::uint64_t{minutes_} * microsecondsPerMinute,
                             std::uint64_t{seconds_} * microsecondsPerSecond, std::uint64_t{microseconds_}})
    if (__builtin_add_overflow(total, part, &total)) ThrowOverflow();
  const std::uint64_t limit = std::uint64_t{std::numeric_limits<std::int64_t>::max()} + (negative_ ? 1 : 0);
  if (total > limit) ThrowOverflow();
  return negative_ ? static_cast<std::int64_t>(0 - total) : static_cast<std::int64_t>(total);
}
