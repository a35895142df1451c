// A wall-clock reading in whole seconds: the date and time of day as they read
// in the stored zone. Comparisons and differences are between instants, so
// 12:00 at +0100 equals 11:00 at +0000; moving to another zone keeps the instant.
#pragma once

#include "Shared/Portable/Dates/Date.h"
#include "Shared/Portable/Dates/TimeOfDay.h"
#include "Shared/Portable/Dates/TimeZone.h"

#include <cstdint>

struct DateTime {
  Date date;
  TimeOfDay time;
  TimeZone zone;

  // 1 January 1970 00:00:00 +0000.
  DateTime() = default;
  DateTime(Date d, TimeOfDay t, TimeZone z) noexcept : date(d), time(t), zone(z) {}
  // The instant given in microseconds since 1970-01-01 00:00:00 UTC, read in
  // the zone. A fraction of a second is dropped towards the earlier second.
  DateTime(std::int64_t microsecondsSinceEpoch, TimeZone z);

  static DateTime NowUniversal();
  // The current instant in the zone the system is in now.
  static DateTime NowLocal();

  // Carries into the date; negative values go back.
  void AddSeconds(std::int64_t seconds);
  DateTime PlusSeconds(std::int64_t seconds) const;
  // The same instant read in another zone.
  void SetZone(TimeZone z);

  // Same instant.
  bool Equals(const DateTime& other) const;
  // True when this instant is earlier.
  bool Compare(const DateTime& other) const;
  // This instant minus the other.
  std::int64_t DifferenceInSeconds(const DateTime& other) const;

  // Raises RequiredValueWouldOverflow for a date too far from 1970 to count.
  std::int64_t MicrosecondsSinceEpoch() const;

  bool IsValid() const noexcept;

private:
  // The other value read in this value's zone.
  DateTime InThisZone(const DateTime& other) const;
};
