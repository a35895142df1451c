#include "Shared/Portable/Numbers/IntegerParsing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string_view>

namespace {

constexpr auto kParsed = ParseStatus::Parsed;
constexpr auto kNotANumeral = ParseStatus::NotANumeral;
constexpr auto kTooLarge = ParseStatus::TooLarge;

UTF8Ref T(std::string_view s) { return UTF8Ref(s); }

TEST(IntegerParsing, UnsignedStatusesAndValues) {
  struct Case {
    std::string_view text;
    ParseStatus status32;
    std::uint32_t value32;
    ParseStatus status64;
    std::uint64_t value64;
  } cases[] = {
      {"0", kParsed, 0, kParsed, 0},
      {"007", kParsed, 7, kParsed, 7},
      {"4294967295", kParsed, 4294967295u, kParsed, 4294967295u},
      {"4294967296", kTooLarge, 0, kParsed, 4294967296u},
      {"18446744073709551615", kTooLarge, 0, kParsed, 18446744073709551615u},
      {"18446744073709551616", kTooLarge, 0, kTooLarge, 0},
      {"", kNotANumeral, 0, kNotANumeral, 0},
      {"+5", kNotANumeral, 0, kNotANumeral, 0},
      {"-5", kNotANumeral, 0, kNotANumeral, 0},
      {" 5", kNotANumeral, 0, kNotANumeral, 0},
      {"1,000", kNotANumeral, 0, kNotANumeral, 0},
      {"12x", kNotANumeral, 0, kNotANumeral, 0},
      // The value is tested against 64 bits before the next character is looked at.
      {"1844674407370955161x", kNotANumeral, 0, kNotANumeral, 0},
      {"18446744073709551615x", kTooLarge, 0, kTooLarge, 0},
      {"99999999999999999999x", kTooLarge, 0, kTooLarge, 0},
  };
  for (const auto& c : cases) {
    std::uint32_t v32 = 0;
    EXPECT_EQ(TryParseUnsigned32(T(c.text), v32), c.status32) << c.text;
    if (c.status32 == kParsed) {
      EXPECT_EQ(v32, c.value32) << c.text;
    }
    std::uint64_t v64 = 0;
    EXPECT_EQ(TryParseUnsigned64(T(c.text), v64), c.status64) << c.text;
    if (c.status64 == kParsed) {
      EXPECT_EQ(v64, c.value64) << c.text;
    }
  }
}

TEST(IntegerParsing, SignedStatusesAndValues) {
  constexpr std::int64_t min64 = std::numeric_limits<std::int64_t>::min();
  struct Case {
    std::string_view text;
    ParseStatus status64;
    std::int64_t value64;
    ParseStatus status32;
  } cases[] = {
      {"-9223372036854775808", kParsed, min64, kTooLarge},
      {"9223372036854775807", kParsed, std::numeric_limits<std::int64_t>::max(), kTooLarge},
      {"9223372036854775808", kTooLarge, 0, kTooLarge},
      {"+9223372036854775808", kTooLarge, 0, kTooLarge},
      {"-9223372036854775809", kTooLarge, 0, kTooLarge},
      {"-2147483648", kParsed, -2147483648LL, kParsed},
      {"2147483647", kParsed, 2147483647, kParsed},
      {"2147483648", kParsed, 2147483648LL, kTooLarge},
      {"-2147483649", kParsed, -2147483649LL, kTooLarge},
      {"+7", kParsed, 7, kParsed},
      {"-0", kParsed, 0, kParsed},
      {"-", kNotANumeral, 0, kNotANumeral},
      {"+", kNotANumeral, 0, kNotANumeral},
      {"", kNotANumeral, 0, kNotANumeral},
      {"--1", kNotANumeral, 0, kNotANumeral},
      {"- 1", kNotANumeral, 0, kNotANumeral},
      {"1-", kNotANumeral, 0, kNotANumeral},
  };
  for (const auto& c : cases) {
    std::int64_t v64 = 0;
    EXPECT_EQ(TryParseSigned64(T(c.text), v64), c.status64) << c.text;
    if (c.status64 == kParsed) {
      EXPECT_EQ(v64, c.value64) << c.text;
    }
    std::int32_t v32 = 0;
    EXPECT_EQ(TryParseSigned32(T(c.text), v32), c.status32) << c.text;
    if (c.status32 == kParsed) {
      EXPECT_EQ(v32, c.value64) << c.text;
    }
  }
}

TEST(IntegerParsing, HexadecimalStatusesAndValues) {
  struct Case {
    std::string_view text;
    ParseStatus status32;
    ParseStatus status64;
    std::uint64_t value;
  } cases[] = {
      {"ff", kParsed, kParsed, 255},
      {"FFffFFff", kParsed, kParsed, 0xFFFFFFFFu},
      {"0aBc", kParsed, kParsed, 0xABC},
      {"100000000", kTooLarge, kParsed, 0x100000000u},
      {"ffffffffffffffff", kTooLarge, kParsed, 0xFFFFFFFFFFFFFFFFu},
      {"10000000000000000", kTooLarge, kTooLarge, 0},
      {"0x10", kNotANumeral, kNotANumeral, 0},
      {"g", kNotANumeral, kNotANumeral, 0},
      {"-1", kNotANumeral, kNotANumeral, 0},
      {"", kNotANumeral, kNotANumeral, 0},
  };
  for (const auto& c : cases) {
    std::uint32_t v32 = 0;
    EXPECT_EQ(TryParseHex32(T(c.text), v32), c.status32) << c.text;
    if (c.status32 == kParsed) {
      EXPECT_EQ(v32, c.value) << c.text;
    }
    std::uint64_t v64 = 0;
    EXPECT_EQ(TryParseHex64(T(c.text), v64), c.status64) << c.text;
    if (c.status64 == kParsed) {
      EXPECT_EQ(v64, c.value) << c.text;
    }
  }
}

TEST(IntegerParsing, TryFormsLeaveTheValueAloneOnFailure) {
  std::uint32_t u = 41;
  EXPECT_EQ(TryParseUnsigned32(T("4294967296"), u), kTooLarge);
  EXPECT_EQ(u, 41u);
  std::int64_t s = -3;
  EXPECT_EQ(TryParseSigned64(T("12x"), s), kNotANumeral);
  EXPECT_EQ(s, -3);
}

TEST(IntegerParsing, ThrowingFormsRaiseTheirExceptions) {
  EXPECT_EQ(ParseUnsigned32(T("4294967295")), 4294967295u);
  EXPECT_THROW(ParseUnsigned32(T("4294967296")), NumeralTooLarge);
  EXPECT_THROW(ParseUnsigned32(T("")), NotANumeral);
  EXPECT_THROW(ParseUnsigned32(T("+5")), NotANumeral);
  EXPECT_EQ(ParseUnsigned64(T("18446744073709551615")), 18446744073709551615u);
  EXPECT_THROW(ParseUnsigned64(T("18446744073709551616")), NumeralTooLarge);
  EXPECT_THROW(ParseUnsigned64(T("1.5")), NotANumeral);
  EXPECT_EQ(ParseSigned64(T("-9223372036854775808")), std::numeric_limits<std::int64_t>::min());
  EXPECT_THROW(ParseSigned64(T("9223372036854775808")), NumeralTooLarge);
  EXPECT_THROW(ParseSigned64(T("-")), NotANumeral);
  EXPECT_EQ(ParseSigned32(T("-2147483648")), std::numeric_limits<std::int32_t>::min());
  EXPECT_THROW(ParseSigned32(T("3000000000")), NumeralTooLarge);
  EXPECT_THROW(ParseSigned32(T("x")), NotANumeral);
  EXPECT_EQ(ParseHex32(T("DeadBeef")), 0xDEADBEEFu);
  EXPECT_THROW(ParseHex32(T("1ffffffff")), NumeralTooLarge);
  EXPECT_THROW(ParseHex32(T("0x1")), NotANumeral);
}

TEST(IntegerParsing, DefaultFormsGiveTheDefaultOnEveryFailure) {
  EXPECT_EQ(ParseUnsigned32OrDefault(T("12x"), 7), 7u);
  EXPECT_EQ(ParseUnsigned32OrDefault(T(""), 7), 7u);
  EXPECT_EQ(ParseUnsigned32OrDefault(T("4294967296"), 7), 7u);
  EXPECT_EQ(ParseUnsigned32OrDefault(T("12"), 7), 12u);
  EXPECT_EQ(ParseUnsigned64OrDefault(T("18446744073709551616"), 9), 9u);
  EXPECT_EQ(ParseUnsigned64OrDefault(T("-1"), 9), 9u);
  EXPECT_EQ(ParseUnsigned64OrDefault(T("4294967296"), 9), 4294967296u);
}

}  // namespace
