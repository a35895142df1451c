// Conversions between the program's DateTime and the ODBC timestamp. The
// fields are copied as they stand: the zone offset of a DateTime is not
// applied, and a timestamp's fraction of a second is dropped.
#pragma once

#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"

#include <sql.h>
#include <sqlext.h>

// A date outside 1815 to 9999, or not a valid date and time of day.
class InvalidSQLTimeStampError : public DebuggableException {};

SQL_TIMESTAMP_STRUCT SQLTimestampFromDateTime(const DateTime& value);
// Zone offset 0.
DateTime DateTimeFromSQLTimestamp(const SQL_TIMESTAMP_STRUCT& value);
