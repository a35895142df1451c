// Parsing of decimal floating-point numerals together with the resolution the
// text expresses ("1.50" is given to hundredths, "100" to hundreds). Spaces
// between digits are ignored; "inf", "infinity" and "nan" are read in any case.
// A text that is no numeral raises NotAFloatingPoint.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/UStringRef.h"

enum class FloatingPointStatus : int {
  Parsed = 0,
  Underflow = 3,  // non-zero digits gave zero or a subnormal value
  Overflow = 5,   // the value became an infinity
};

struct ParsedFloatingPoint {
  double value = 0;
  // One unit of the last digit written, never finer than the spacing of
  // doubles at the value; 1 for the special values.
  double resolution = 1;
  FloatingPointStatus status = FloatingPointStatus::Parsed;
};

class NotAFloatingPoint : public DebuggableException {};

// Grammar: spaces, an optional "-" or "+", integer digits, an optional "."
// with fraction digits, an optional "e" or "E" with an optional sign and at
// least one digit; the integer or the fraction may be empty, not both.
ParsedFloatingPoint ParseFloatingPoint(UTF8Ref text);
