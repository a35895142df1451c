// Numbers written the way the user's locale writes them: digit grouping,
// thousands separator and decimal point of the process's numeric locale (the
// environment's LC_ALL, LC_NUMERIC or LANG). A numeral the formatter cannot
// read, or a locale that cannot be loaded, gives the numeral unchanged.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <string_view>

// The conventions of one locale. Group sizes are in the C library's form: one
// byte per group from the decimal point leftwards, the last repeating; a byte
// of 0 repeats the previous size and CHAR_MAX (or any value <= 0) ends
// grouping. An empty grouping means no grouping.
struct NumberFormatRules {
  std::string_view grouping;
  UTF8Ref thousandsSeparator;
  UTF8Ref decimalPoint;
};

// The numeral ("-" optional, digits, an optional "." and fraction digits; it is
// ASCII) rounded half away from zero to `fractionDigits` places, or padded with
// zeros to them, and written with the locale's conventions; negative values
// with a leading "-". Any other text is returned unchanged.
AutoUString<UTF8> FormatNumberForUserLocale(UTF8Ref numeral, unsigned fractionDigits);

// The decimal text of a count, grouped by the user's locale, without a fraction.
AutoUString<UTF8> FormatUnsignedForUserLocale(std::uint64_t value);

// As FormatNumberForUserLocale, under the named locale ("en_US.UTF-8"); the
// empty name means the environment's locale.
AutoUString<UTF8> FormatNumberForLocale(const char* localeName, UTF8Ref numeral, unsigned fractionDigits);

// As FormatNumberForUserLocale, with explicit conventions.
AutoUString<UTF8> FormatNumberWithRules(UTF8Ref numeral, unsigned fractionDigits, const NumberFormatRules& rules);
