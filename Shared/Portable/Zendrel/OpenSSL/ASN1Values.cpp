#include "Shared/Portable/Zendrel/OpenSSL/ASN1Values.h"

#include "Shared/Portable/Zendrel/OpenSSL/ASN1OctetString.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <climits>

namespace {

bool AllDigits(ConstData text) {
  for (const std::uint8_t* p = text.begin; p != text.end; ++p)
    if (*p < '0' || *p > '9') return false;
  return true;
}

unsigned Number(const std::uint8_t* digits, int count) {
  unsigned value = 0;
  for (int i = 0; i < count; ++i) value = value * 10 + static_cast<unsigned>(digits[i] - '0');
  return value;
}

// Whole seconds since 1970, rounded towards the earlier second.
std::int64_t SecondsSinceEpoch(const DateTime& time) {
  const std::int64_t microseconds = time.MicrosecondsSinceEpoch();
  return microseconds >= 0 ? microseconds / 1000000 : -((-microseconds + 999999) / 1000000);
}

}  // namespace

void FreeASN1BitString(ASN1_BIT_STRING* bits) noexcept {
  if (bits != nullptr) Crypto::ASN1_BIT_STRING_free(bits);
}

void FreeASN1Time(ASN1_TIME* time) noexcept {
  if (time != nullptr) Crypto::ASN1_TIME_free(time);
}

AutoASN1Integer NewASN1Integer(std::int32_t value) {
  AutoASN1Integer integer(Crypto::ASN1_INTEGER_new());
  if (!integer) throw NewASN1IntegerFailed();
  if (Crypto::ASN1_INTEGER_set(integer.get(), value) != 1) throw ASN1IntegerSetFailed();
  return integer;
}

std::int32_t ASN1IntegerValue(const ASN1_INTEGER* integer) {
  const long value = Crypto::ASN1_INTEGER_get(integer);
  if (value < INT32_MIN || value > INT32_MAX) {
    Crypto::ERR_clear_error();
    return -1;
  }
  return static_cast<std::int32_t>(value);
}

AutoASN1BitString NewASN1BitString() {
  AutoASN1BitString bits(Crypto::ASN1_BIT_STRING_new());
  if (!bits) throw NewASN1BitStringFailed();
  return bits;
}

void SetASN1BitStringBit(ASN1_BIT_STRING* bits, int n, bool value) {
  if (Crypto::ASN1_BIT_STRING_set_bit(bits, n, value ? 1 : 0) != 1) throw ASN1BitStringSetBitFailed();
}

AutoASN1Time ASN1TimeNow() {
  AutoASN1Time time(Crypto::X509_gmtime_adj(nullptr, 0));
  if (!time) throw NewASN1UTCTimeNowFailed();
  return time;
}

AutoASN1Time ASN1TimeFromNow(std::int64_t seconds) {
  if (seconds < LONG_MIN || seconds > LONG_MAX) throw NewASN1UTCTimeFailed();
  AutoASN1Time time(Crypto::X509_gmtime_adj(nullptr, static_cast<long>(seconds)));
  if (!time) throw NewASN1UTCTimeFailed();
  return time;
}

AutoASN1Time ASN1TimeFromDateTime(const DateTime& dateTime) {
  AutoASN1Time time(Crypto::ASN1_TIME_set(nullptr, static_cast<long>(SecondsSinceEpoch(dateTime))));
  if (!time) throw NewASN1UTCTimeFailed();
  return time;
}

DateTime DateTimeFromASN1Time(const ASN1_TIME* time) {
  if (time == nullptr) throw InvalidASN1_TIME();
  const ConstData text = ASN1StringBytes(time);
  const std::size_t length = text.Length();
  if ((length != 13 && length != 15) || text.end[-1] != 'Z' || !AllDigits(ConstData(text.begin, text.end - 1)))
    throw InvalidASN1_TIME();
  // Month, day, hour, minute and second sit at fixed places before the Z.
  const std::uint8_t* fields = text.end - 11;
  unsigned year = 0;
  if (length == 13) {
    year = Number(text.begin, 2);
    year += text.begin[0] < '5' ? 2000 : 1900;
  } else {
    year = Number(text.begin, 4);
  }
  const DateTime result(Date(static_cast<std::uint8_t>(Number(fields + 2, 2)), Number(fields, 2), year),
                        TimeOfDay(static_cast<std::uint8_t>(Number(fields + 4, 2)),
                                  static_cast<std::uint8_t>(Number(fields + 6, 2)),
                                  static_cast<std::uint8_t>(Number(fields + 8, 2))),
                        TimeZone(0));
  if (!result.IsValid()) throw InvalidASN1_TIME();
  return result;
}
