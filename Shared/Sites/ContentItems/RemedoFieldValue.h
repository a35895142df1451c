// The typed values of a content item's "RemedoField" fields ("name=value"):
// the type is guessed from the text, trying an unsigned decimal number, then
// a time interval, then a date and time, and keeping the text otherwise.
#pragma once

#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

class DataReader;

// Microseconds.
struct RemedoFieldInterval {
  std::int64_t microseconds = 0;
  friend bool operator==(const RemedoFieldInterval&, const RemedoFieldInterval&) = default;
};

// The alternatives in the order of their tags: 0 number, 1 interval, 2 date
// and time, 3 text.
using RemedoFieldValue = std::variant<std::uint64_t, RemedoFieldInterval, DateTime, AutoUString<UTF8>>;
// Values by field name, in the order read.
using RemedoFieldMap = std::map<std::string, std::vector<RemedoFieldValue>>;

// The first form that parses; the text itself when none does.
RemedoFieldValue ParseRemedoFieldValue(UTF8Ref text);
// Splits at the first "=" (the name may be empty) and appends the typed value
// to the list of that name; a text without "=" is ignored.
void ParseRemedoField(RemedoFieldMap& fields, UTF8Ref text);

// The binary form: a 32-bit code (1 number, 2 interval as signed 64-bit
// microseconds, 3 date and time, 4 sized text) and its payload. Any other
// code reads no payload and gives an empty text.
void ReadRemedoFieldValue(DataReader& reader, RemedoFieldValue& value);
