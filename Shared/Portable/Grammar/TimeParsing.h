// Reading dates and times from mail-style texts ("Tue, 01 Jan 2019 10:00:00
// +0000", "01 Jan 99 10:00 EST") and from compact digit strings. A text the
// grammar does not take raises ParsingFailure; one it takes but that names no
// real date or time, or a wrong weekday, raises a kind of InvalidTime.
#pragma once

#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/UStringRef.h"

class InvalidTime : public DebuggableException {};
// The day is past its month's end, or the month is not 1 to 12.
class NoSuchDate : public InvalidTime {};
// An hour above 23, or a minute or second above 59.
class NoSuchTimeOfDay : public InvalidTime {};
// The text has no zone and the caller gave no default.
class NoTimeZone : public InvalidTime {};
// The text names a weekday that its date does not fall on.
class WrongDayOfWeek : public InvalidTime {};

struct ZonedTimeOfDay {
  TimeOfDay time;
  TimeZone zone;
};

// Day, month name and year (two-digit years are of the 1900s), time with a
// two-digit hour and optional seconds, and a zone as "+hhmm", "-hhmm" or a
// name (GMT, UT, EST ... PDT); a weekday and comma may lead. A one-letter zone
// is accepted but counts as no zone.
DateTime ParseDateTime(UTF8Ref text);
// With a zone in the text, the same instant read in the default zone;
// without, the text's reading in the default zone.
DateTime ParseDateTime(UTF8Ref text, TimeZone defaultZone);
// "[Tue, ]01 Jan 2019".
Date ParseDate(UTF8Ref text);
// "9:00" or "09:00:30".
TimeOfDay ParseTimeOfDay(UTF8Ref text);
// A time of day followed by a zone as ParseDateTime takes it.
ZonedTimeOfDay ParseZonedTimeOfDay(UTF8Ref text);
// With a zone in the text, the time moved to the default zone (wrapping
// within the day); without, the text's time in the default zone.
ZonedTimeOfDay ParseZonedTimeOfDay(UTF8Ref text, TimeZone defaultZone);

// "YYYYMMDD[hh[mm[ss]]]" in the given zone, the missing parts 0. A text of
// another length raises InvalidTime, a non-digit NotANumeral. The values are
// not checked against the calendar: check DateTime::IsValid.
DateTime ParseCompactDateTime(UTF8Ref text, TimeZone zone);
