#include "Shared/Portable/Net/FormatIPAddress.h"

#include "tests/Shared/Portable/Net/IPAddressTestSupport.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

struct Options {
  bool forceIPv6 = false;
  int mode = 2;
  char separator = 0;
  bool withZone = false;
  char zoneSeparator = 0;
};

std::string_view Format(const IPAddress& address, const Options& o, FixedCapacityText<60>& text) {
  text = FormatIPAddress(address, o.forceIPv6, o.mode, o.separator, o.withZone, o.zoneSeparator);
  return text.View();
}

TEST(FormatIPAddress, WritesTheUsualLogFormByDefault) {
  const struct {
    IPAddress address;
    std::string_view text;
  } cases[] = {
      {TestIPv4("10.0.0.1"), "10.0.0.1"},
      {TestIPv4("255.0.10.100"), "255.0.10.100"},
      {TestIPv6("1:0:0:2:0:0:3:4"), "1::2:0:0:3:4"},
      {TestIPv6("1:0:2:3:4:5:6:7"), "1::2:3:4:5:6:7"},  // a single zero group is compressed too
      {TestIPv6("1:0:0:0:2:0:0:3"), "1::2:0:0:3"},
      {TestIPv6("1:0:2:0:0:3:0:0"), "1:0:2::3:0:0"},  // the first of two equal runs
      {TestIPv6("::"), "::"},
      {TestIPv6("1::"), "1::"},
      {TestIPv6("::1"), "::1"},
      {TestIPv6("2001:DB8::FF00:42:8329"), "2001:db8::ff00:42:8329"},
      {TestIPv6("1:2:3:4:5:6:7:8"), "1:2:3:4:5:6:7:8"},
      {TestIPv6("::ffff:1.2.3.4"), "::ffff:102:304"},
      {TestIPv6("fe80::1", 5), "fe80::1"},  // no zone without the zone flag
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatIPAddress(c.address).View(), c.text) << c.text;
    // The audit writers' explicit options are the defaults.
    EXPECT_EQ(FormatIPAddress(c.address, false, 2, 0, false, 0).View(), c.text) << c.text;
  }
}

TEST(FormatIPAddress, HonoursEveryOption) {
  const IPAddress mapped = TestIPv6("::ffff:1.2.3.4");
  const IPAddress linkLocal = TestIPv6("fe80::1", 5);
  const IPAddress v4 = TestIPv4("10.0.0.1");
  const struct {
    const char* name;
    IPAddress address;
    Options options;
    std::string_view text;
  } cases[] = {
      {"mapped mode 0", mapped, {false, 0}, "0000:0000:0000:0000:0000:ffff:0102:0304"},
      {"mapped mode 1", mapped, {false, 1}, "0:0:0:0:0:ffff:1.2.3.4"},
      {"mapped mode 2", mapped, {false, 2}, "::ffff:102:304"},
      {"mapped mode 3", mapped, {false, 3}, "::ffff:1.2.3.4"},
      {"mapped mode 9", mapped, {false, 9}, "0:0:0:0:0:ffff:102:304"},
      {"mapped mode -1", mapped, {false, -1}, "0:0:0:0:0:ffff:102:304"},
      {"zero mode 3", TestIPv6("::"), {false, 3}, "::0.0.0.0"},
      {"run ending the groups before the tail", TestIPv6("1::1.2.3.4"), {false, 3}, "1::1.2.3.4"},
      {"zone with its default separator", linkLocal, {false, 2, 0, true}, "fe80::1%5"},
      {"zone and separator characters",
       linkLocal,
       {false, 0, '_', true, '*'},
       "fe80_0000_0000_0000_0000_0000_0000_0001*5"},
      {"other separator: no compression", linkLocal, {false, 2, '-'}, "fe80-0-0-0-0-0-0-1"},
      {"other separator: no dotted tail", mapped, {false, 3, '.'}, "0.0.0.0.0.ffff.102.304"},
      {"IPv4 separator", v4, {false, 2, '_'}, "10_0_0_1"},
      {"IPv4 never shows a zone", v4, {false, 2, 0, true, '%'}, "10.0.0.1"},
      {"IPv4 forced, mode 2", v4, {true, 2}, "::a00:1"},
      {"IPv4 forced, mode 3", v4, {true, 3}, "::10.0.0.1"},
      {"IPv4 forced, mode 0", v4, {true, 0}, "0000:0000:0000:0000:0000:0000:0a00:0001"},
      {"longest text",
       TestIPv6("ffff:ffff:ffff:ffff:ffff:ffff:255.255.255.255", 4294967295u),
       {false, 1, 0, true},
       "ffff:ffff:ffff:ffff:ffff:ffff:255.255.255.255%4294967295"},
  };
  for (const auto& c : cases) {
    FixedCapacityText<60> text;
    EXPECT_EQ(Format(c.address, c.options, text), c.text) << c.name;
  }
}

TEST(FormatIPAddress, MatchesTheSystemTextWhereNoSingleZeroGroupIsCompressed) {
  for (const char* text : {"::1", "fe80::", "2001:db8::1:0:0:1", "2001:db8:0:0:1::1", "1:2:3:4:5:6:7:8", "::"}) {
    in6_addr bytes{};
    ASSERT_EQ(inet_pton(AF_INET6, text, &bytes), 1);
    char system[INET6_ADDRSTRLEN] = {};
    ASSERT_NE(inet_ntop(AF_INET6, &bytes, system, sizeof system), nullptr);
    EXPECT_EQ(FormatIPAddress(TestIPv6(text)).View(), std::string_view(system)) << text;
  }
}

}  // namespace
