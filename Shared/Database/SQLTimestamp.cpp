#include "Shared/Database/SQLTimestamp.h"

SQL_TIMESTAMP_STRUCT SQLTimestampFromDateTime(const DateTime& value) {
  if (!value.IsValid() || value.date.year < 1815 || value.date.year > 9999 || value.date.month > 12 ||
      value.date.day >= 32)
    throw InvalidSQLTimeStampError();
  SQL_TIMESTAMP_STRUCT result{};
  result.year = static_cast<SQLSMALLINT>(value.date.year);
  result.month = static_cast<SQLUSMALLINT>(value.date.month);
  result.day = value.date.day;
  result.hour = value.time.hour;
  result.minute = value.time.minute;
  result.second = value.time.second;
  result.fraction = 0;
  return result;
}

DateTime DateTimeFromSQLTimestamp(const SQL_TIMESTAMP_STRUCT& value) {
  return DateTime(Date(static_cast<std::uint8_t>(value.day), value.month, static_cast<std::uint32_t>(value.year)),
                  TimeOfDay(static_cast<std::uint8_t>(value.hour), static_cast<std::uint8_t>(value.minute),
                            static_cast<std::uint8_t>(value.second)),
                  TimeZone());
}
