#include "Shared/Portable/Zendrel/OpenSSL/ASN1Values.h"

#include "Shared/Portable/Zendrel/OpenSSL/ASN1OctetString.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <gtest/gtest.h>

#include <openssl/asn1.h>

#include <string>

namespace {

class ASN1ValuesTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }
  void TearDown() override { Crypto::ERR_clear_error(); }
};

DateTime Read(const std::string& text) {
  AutoASN1OctetString time = MakeASN1OctetString(ConstData(text));
  return DateTimeFromASN1Time(time.get());
}

DateTime At(std::uint32_t year, std::uint32_t month, std::uint8_t day, std::uint8_t hour, std::uint8_t minute,
            std::uint8_t second) {
  return DateTime(Date(day, month, year), TimeOfDay(hour, minute, second), TimeZone(0));
}

TEST_F(ASN1ValuesTest, ReadsTheTwoTimeFormsWithTheCenturyWindow) {
  const struct {
    const char* text;
    DateTime time;
  } cases[] = {
      {"490101000000Z", At(2049, 1, 1, 0, 0, 0)},
      {"500101000000Z", At(1950, 1, 1, 0, 0, 0)},
      {"991231235959Z", At(1999, 12, 31, 23, 59, 59)},
      {"000229120000Z", At(2000, 2, 29, 12, 0, 0)},
      {"20500101000000Z", At(2050, 1, 1, 0, 0, 0)},
      {"19491231235959Z", At(1949, 12, 31, 23, 59, 59)},
  };
  for (const auto& c : cases) {
    const DateTime read = Read(c.text);
    EXPECT_TRUE(read.Equals(c.time)) << c.text;
    EXPECT_EQ(read.date.year, c.time.date.year) << c.text;
    EXPECT_EQ(read.zone.seconds, 0) << c.text;
  }
}

TEST_F(ASN1ValuesTest, RefusesEveryOtherTimeText) {
  for (const char* text : {"490101000000+0100", "4901010000Z", "491301000000Z", "490230000000Z", "490101240000Z",
                           "49010100000AZ", "490101000000X", "2049010100000Z", "20490101000000.5Z", ""}) {
    EXPECT_THROW(Read(text), InvalidASN1_TIME) << text;
  }
  EXPECT_THROW(DateTimeFromASN1Time(nullptr), InvalidASN1_TIME);
}

TEST_F(ASN1ValuesTest, TimesFromDatesPickUTCTimeForTheirWindow) {
  const struct {
    DateTime time;
    int type;
    const char* text;
  } cases[] = {
      {At(2049, 12, 31, 23, 59, 59), V_ASN1_UTCTIME, "491231235959Z"},
      {At(1950, 1, 1, 0, 0, 0), V_ASN1_UTCTIME, "500101000000Z"},
      {At(2050, 1, 1, 0, 0, 0), V_ASN1_GENERALIZEDTIME, "20500101000000Z"},
      {At(1949, 12, 31, 23, 59, 59), V_ASN1_GENERALIZEDTIME, "19491231235959Z"},
  };
  for (const auto& c : cases) {
    AutoASN1Time time = ASN1TimeFromDateTime(c.time);
    EXPECT_EQ(Crypto::ASN1_STRING_type(time.get()), c.type) << c.text;
    EXPECT_EQ(ASN1StringBytes(time.get()).View(), c.text);
    EXPECT_TRUE(DateTimeFromASN1Time(time.get()).Equals(c.time)) << c.text;
  }
  DateTime local = At(2030, 6, 1, 12, 0, 0);
  local.SetZone(TimeZone(3600));
  EXPECT_EQ(ASN1StringBytes(ASN1TimeFromDateTime(local).get()).View(), "300601120000Z");

  const DateTime now = DateTimeFromASN1Time(ASN1TimeNow().get());
  const DateTime later = DateTimeFromASN1Time(ASN1TimeFromNow(3600).get());
  EXPECT_NEAR(static_cast<double>(later.DifferenceInSeconds(now)), 3600.0, 2.0);
}

TEST_F(ASN1ValuesTest, IntegersOutside32BitsReadAsMinusOne) {
  EXPECT_EQ(ASN1IntegerValue(NewASN1Integer(-7).get()), -7);
  EXPECT_EQ(ASN1IntegerValue(NewASN1Integer(INT32_MAX).get()), INT32_MAX);
  AutoASN1Integer large = NewASN1Integer(0);
  Crypto::ASN1_INTEGER_set(large.get(), 1L << 40);
  EXPECT_EQ(ASN1IntegerValue(large.get()), -1);

  AutoASN1BitString bits = NewASN1BitString();
  SetASN1BitStringBit(bits.get(), 9, true);
  EXPECT_EQ(Crypto::ASN1_BIT_STRING_get_bit(bits.get(), 9), 1);
  EXPECT_EQ(Crypto::ASN1_BIT_STRING_get_bit(bits.get(), 8), 0);
}

}  // namespace
