#include "Shared/Portable/Net/ParseIPAddress.h"

#include "Shared/Portable/Net/FormatIPAddress.h"
#include "tests/Shared/Portable/Net/IPAddressTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

const struct {
  std::string_view text;
  const char* system;  // the same address as inet_pton reads it
  bool ipv6;
  std::string_view zone;
} Accepted[] = {
    {"192.168.1.10", "192.168.1.10", false, ""},
    {"1.2.3.4%x", "1.2.3.4", false, ""},
    {"0.0.0.0", "0.0.0.0", false, ""},
    {"::", "::", true, ""},
    {"::1", "::1", true, ""},
    {"1::", "1::", true, ""},
    {"1::2", "1::2", true, ""},
    {"::ffff:1.2.3.4", "::ffff:1.2.3.4", true, ""},
    {"1:2:3:4:5:6:1.2.3.4", "1:2:3:4:5:6:1.2.3.4", true, ""},
    {"fe80::1%eth0", "fe80::1", true, "eth0"},
    {"1:2:3:4:5:6:7::", "1:2:3:4:5:6:7:0", true, ""},
    {"::1:2:3:4:5:6", "0:0:1:2:3:4:5:6", true, ""},
    {"FFFF:abcd::0:1", "ffff:abcd::1", true, ""},
    {"1:2:3:4:5:6:7:8", "1:2:3:4:5:6:7:8", true, ""},
    {"fe80::1%a-very-long-zone", "fe80::1", true, "a-very-lon"},
};

TEST(ParseIPAddress, ReadsBothFamilies) {
  for (const auto& c : Accepted) {
    const IPAddress address = ParseIPAddress(c.text);
    EXPECT_TRUE(address.isValid) << c.text;
    EXPECT_EQ(address.isIPv6, c.ipv6) << c.text;
    const IPAddress expected = c.ipv6 ? TestIPv6(c.system) : TestIPv4(c.system);
    EXPECT_EQ(AddressBytes(address), AddressBytes(expected)) << c.text;
    EXPECT_EQ(address.Zone().View(), c.zone) << c.text;
    EXPECT_TRUE(IsIPAddressText(c.text)) << c.text;
  }
}

TEST(ParseIPAddress, RefusesWhatIsNoAddress) {
  for (std::string_view text : {"192.168.1", "1.2.3.4.5",       "256.1.1.1", "1:2",
                                ":1:2",      "1::2::3",         "::1::2",    "1:2:3:4:5:6:7:8:9",
                                "12345::",   "::2:3:4:5:6:7:8", "1.2.3.4:5", "1:2:3:4:5:6:7:1.2.3.4",
                                "g::1",      "1.2.3.-4",        " 1.2.3.4",  "1.2.3.4 ",
                                "%eth0",     "localhost",       ":::",       "1.2::3.4"}) {
    EXPECT_THROW(ParseIPAddress(text), NotAnIPAddress) << text;
    const IPAddress failed = TryParseIPAddress(text);
    EXPECT_FALSE(failed.isValid) << text;
    EXPECT_FALSE(failed.isIPv6) << text;
    EXPECT_EQ(AddressBytes(failed), std::string(16, '\0')) << text;
  }
}

TEST(ParseIPAddress, EmptyTextIsTheUnspecifiedAddressOnlyForTheTryForm) {
  EXPECT_THROW(ParseIPAddress(std::string_view()), NotAnIPAddress);
  const IPAddress unspecified = TryParseIPAddress(std::string_view());
  EXPECT_TRUE(unspecified.isValid);
  EXPECT_FALSE(unspecified.isIPv6);
  EXPECT_TRUE(TryParseIPAddress(std::string_view("\0"
                                                 "1.2.3.4",
                                                 8))
                  .isValid);
  // Bytes after a zero byte are not read.
  EXPECT_EQ(FormatIPAddress(ParseIPAddress(std::string_view("1::2\0junk", 9))).View(), "1::2");
}

TEST(ParseIPAddress, RoundTripsThroughTheFormatter) {
  for (std::string_view text : {"1::2:0:0:3:4", "::ffff:102:304", "10.0.0.1", "fe80::1", "::", "1::"})
    EXPECT_EQ(FormatIPAddress(ParseIPAddress(text)).View(), text);
}

}  // namespace
