// ASN.1 integers, bit strings and times as certificate and revocation-list
// code uses them, each made into an owning holder. Times are read back only in
// their two DER forms, UTCTime YYMMDDHHMMSSZ (YY below 50 meaning 20YY) and
// GeneralizedTime YYYYMMDDHHMMSSZ; anything else raises InvalidASN1_TIME.
#pragma once

#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Holders.h"

#include <cstdint>
#include <memory>

using ASN1_BIT_STRING = struct asn1_string_st;
using ASN1_TIME = struct asn1_string_st;

// Null-safe.
void FreeASN1BitString(ASN1_BIT_STRING* bits) noexcept;
void FreeASN1Time(ASN1_TIME* time) noexcept;

struct ASN1BitStringDeleter {
  void operator()(ASN1_BIT_STRING* bits) const noexcept { FreeASN1BitString(bits); }
};
struct ASN1TimeDeleter {
  void operator()(ASN1_TIME* time) const noexcept { FreeASN1Time(time); }
};
using AutoASN1BitString = std::unique_ptr<ASN1_BIT_STRING, ASN1BitStringDeleter>;
using AutoASN1Time = std::unique_ptr<ASN1_TIME, ASN1TimeDeleter>;

// NewASN1IntegerFailed, ASN1IntegerSetFailed.
AutoASN1Integer NewASN1Integer(std::int32_t value);
// The value as a signed 32-bit number; one that does not fit reads as -1.
std::int32_t ASN1IntegerValue(const ASN1_INTEGER* integer);

// NewASN1BitStringFailed.
AutoASN1BitString NewASN1BitString();
// ASN1BitStringSetBitFailed.
void SetASN1BitStringBit(ASN1_BIT_STRING* bits, int n, bool value);

// NewASN1UTCTimeNowFailed.
AutoASN1Time ASN1TimeNow();
// Now plus the seconds. NewASN1UTCTimeFailed.
AutoASN1Time ASN1TimeFromNow(std::int64_t seconds);
// UTCTime for the years 1950 to 2049, GeneralizedTime outside them.
// NewASN1UTCTimeFailed.
AutoASN1Time ASN1TimeFromDateTime(const DateTime& time);
// The time in UTC (zone offset 0). InvalidASN1_TIME.
DateTime DateTimeFromASN1Time(const ASN1_TIME* time);
