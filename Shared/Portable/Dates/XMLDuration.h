// Time intervals (signed 64-bit microseconds) in the XML Schema duration form
// 'P2DT3H4M5.25S'. Only days, hours, minutes and seconds are read: years and
// months have no fixed length in microseconds and are refused.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>

// A text outside the duration grammar, a number too large, or a fraction finer
// than a microsecond; the message tells which.
class InvalidXMLDuration : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};

// "PT0S" for zero; otherwise days, then hours, minutes and seconds as far as
// they are not zero, the seconds with six fraction digits when they have any.
AutoUString<UTF8> FormatXMLDuration(std::int64_t interval);
// Raises InvalidXMLDuration.
std::int64_t ParseXMLDuration(UTF8Ref text);

// The reader behind ParseXMLDuration, one byte at a time: an optional "-",
// "P", days "D", then "T" and hours "H", minutes "M" and seconds "S" in this
// order, at least one component after "P" and after "T".
class XMLDurationParser {
public:
  void Take(char c);
  // The interval read; raises InvalidXMLDuration when the text is incomplete
  // or the total does not fit 64 bits.
  std::int64_t Finish() const;

private:
  void TakeDigit(std::uint32_t digit);
  void RequireDigitSeen() const;
  // Forgets the number just closed; digits may follow or not.
  void StartNumber(bool digitsAllowed) noexcept;

  // One bit per designator byte, for the set of those that may come next.
  enum Designator : std::uint32_t {
    Minus = 1 << 0,
    Period = 1 << 1,
    Day = 1 << 2,
    Time = 1 << 3,
    Hour = 1 << 4,
    Minute = 1 << 5,
    Point = 1 << 6,
    Second = 1 << 7,
  };

  std::uint32_t allowed_ = Minus | Period;
  bool digitsAllowed_ = false;
  bool digitSeen_ = false;  // a number is open: digits read and no designator yet
  std::uint32_t number_ = 0;
  std::uint32_t scale_ = 1;  // 10 to the digits of the number, held once above a microsecond's
  bool componentCompleted_ = false;  // since the start or the last "T"
  std::uint32_t wholeSeconds_ = 0;
  bool inFraction_ = false;
  bool negative_ = false;
  // Components not written count 0.
  std::uint32_t days_ = 0;
  std::uint32_t hours_ = 0;
  std::uint32_t minutes_ = 0;
  std::uint32_t seconds_ = 0;
  std::uint32_t microseconds_ = 0;
};
