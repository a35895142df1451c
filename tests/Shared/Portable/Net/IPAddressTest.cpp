#include "Shared/Portable/Net/IPAddress.h"

#include "tests/Shared/Portable/Net/IPAddressTestSupport.h"

#include <sys/un.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(IPAddressFromSockaddr, TakesTheAddressAndScopeButNotThePort) {
  const IPAddress v4 = TestIPv4("10.1.2.3");
  EXPECT_FALSE(v4.isIPv6);
  EXPECT_TRUE(v4.isValid);
  EXPECT_EQ(AddressBytes(v4), "\0\0\0\0\0\0\0\0\0\0\0\0\x0a\x01\x02\x03"s);
  EXPECT_TRUE(v4.Zone().Empty());

  const IPAddress v6 = TestIPv6("fe80::1:2", 7);
  EXPECT_TRUE(v6.isIPv6);
  EXPECT_TRUE(v6.isValid);
  EXPECT_EQ(AddressBytes(v6), "\xfe\x80\0\0\0\0\0\0\0\0\0\0\0\x01\0\x02"s);
  EXPECT_EQ(v6.Zone().View(), "7");

  // The largest scope id fills the zone to its last byte.
  EXPECT_EQ(TestIPv6("fe80::1", 4294967295u).Zone().View(), "4294967295");
  EXPECT_TRUE(TestIPv6("::1").Zone().Empty());

  sockaddr_un local{};
  local.sun_family = AF_UNIX;
  const IPAddress other = IPAddressFromSockaddr(reinterpret_cast<const sockaddr&>(local));
  EXPECT_FALSE(other.isValid);
  EXPECT_FALSE(other.isIPv6);
  EXPECT_EQ(AddressBytes(other), std::string(16, '\0'));
}

TEST(IPAddress, IsLoopbackOnlyForTheThreeLoopbackForms) {
  const struct {
    const char* name;
    IPAddress address;
    bool loopback;
  } cases[] = {
      {"127.0.0.1", TestIPv4("127.0.0.1"), true},
      {"127.0.0.2", TestIPv4("127.0.0.2"), false},
      {"::1", TestIPv6("::1"), true},
      {"::1%1", TestIPv6("::1", 1), false},
      {"::ffff:127.0.0.1", TestIPv6("::ffff:127.0.0.1"), true},
      {"::ffff:127.0.0.2", TestIPv6("::ffff:127.0.0.2"), false},
      {"::127.0.0.1", TestIPv6("::127.0.0.1"), false},
      {"::", TestIPv6("::"), false},
      {"0.0.0.0", TestIPv4("0.0.0.0"), false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.address.IsLoopback(), c.loopback) << c.name;
}

TEST(IPAddress, UnmapIPv4TurnsOnlyMappedAddressesIntoIPv4) {
  IPAddress mapped = TestIPv6("::ffff:1.2.3.4", 3);
  EXPECT_TRUE(mapped.UnmapIPv4());
  EXPECT_FALSE(mapped.isIPv6);
  EXPECT_TRUE(mapped.isValid);
  EXPECT_EQ(AddressBytes(mapped), AddressBytes(TestIPv4("1.2.3.4")));
  EXPECT_TRUE(mapped.Zone().Empty());

  for (const IPAddress& unchanged : {TestIPv6("::1.2.3.4"), TestIPv6("1::ffff:1.2.3.4"), TestIPv4("1.2.3.4")}) {
    IPAddress copy = unchanged;
    EXPECT_FALSE(copy.UnmapIPv4());
    EXPECT_EQ(copy.isIPv6, unchanged.isIPv6);
    EXPECT_EQ(AddressBytes(copy), AddressBytes(unchanged));
  }
}

TEST(IPAddress, NetmaskHasThePrefixBitsOfTheFamily) {
  const struct {
    IPAddress of;
    std::uint8_t prefix;
    IPAddress mask;
  } cases[] = {
      {TestIPv4("10.0.0.1"), 20, TestIPv4("255.255.240.0")},
      {TestIPv4("10.0.0.1"), 0, TestIPv4("0.0.0.0")},
      {TestIPv4("10.0.0.1"), 33, TestIPv4("255.255.255.255")},
      {TestIPv6("fe80::1", 5), 65, TestIPv6("ffff:ffff:ffff:ffff:8000::")},
      {TestIPv6("fe80::1"), 200, TestIPv6("ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff")},
  };
  for (const auto& c : cases) {
    const IPAddress mask = c.of.Netmask(c.prefix);
    EXPECT_EQ(mask.isIPv6, c.of.isIPv6);
    EXPECT_TRUE(mask.isValid);
    EXPECT_TRUE(mask.Zone().Empty());
    EXPECT_EQ(AddressBytes(mask), AddressBytes(c.mask)) << int(c.prefix);
  }
}

TEST(IPAddress, ApplyMaskKeepsTheNetworkOrTheHostPart) {
  const IPAddress address = TestIPv4("10.1.2.3");
  EXPECT_EQ(AddressBytes(address.ApplyPrefix(8, false)), AddressBytes(TestIPv4("10.0.0.0")));
  EXPECT_EQ(AddressBytes(address.ApplyPrefix(8, true)), AddressBytes(TestIPv4("0.1.2.3")));
  EXPECT_EQ(AddressBytes(address.ApplyPrefix(23, false)), AddressBytes(TestIPv4("10.1.2.0")));

  const IPAddress v6 = TestIPv6("2001:db8:1:2::5");
  EXPECT_EQ(AddressBytes(v6.ApplyPrefix(48, false)), AddressBytes(TestIPv6("2001:db8:1::")));
  EXPECT_EQ(AddressBytes(v6.ApplyPrefix(64, true)), AddressBytes(TestIPv6("::5")));

  // A mask of the other family changes nothing.
  EXPECT_EQ(AddressBytes(address.ApplyMask(v6.Netmask(8), false)), AddressBytes(address));
  EXPECT_EQ(AddressBytes(v6.ApplyMask(address.Netmask(8), true)), AddressBytes(v6));
}

TEST(IPAddress, CopyBytesToWritesTheRawAddressAsFarAsItFits) {
  std::uint8_t buffer[20] = {};
  const MutableData afterV4 = TestIPv4("1.2.3.4").CopyBytesTo(MutableData(buffer, 8));
  EXPECT_EQ(afterV4.begin, buffer + 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 5), "\x01\x02\x03\x04\0"s);

  const IPAddress v6 = TestIPv6("fe80::1");
  const MutableData afterShort = v6.CopyBytesTo(MutableData(buffer, 10));
  EXPECT_TRUE(afterShort.Empty());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 10), AddressBytes(v6).substr(0, 10));

  const MutableData afterV6 = v6.CopyBytesTo(MutableData(buffer, sizeof buffer));
  EXPECT_EQ(afterV6.Length(), 4u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 16), AddressBytes(v6));
}

TEST(IPAddress, WriteBytesAdvancesTheCursorByTheFamilysLength) {
  std::uint8_t buffer[20] = {};
  std::uint8_t* cursor = buffer;
  TestIPv4("1.2.3.4").WriteBytes(cursor);
  EXPECT_EQ(cursor, buffer + 4);
  const IPAddress v6 = TestIPv6("fe80::1");
  v6.WriteBytes(cursor);
  EXPECT_EQ(cursor, buffer + 20);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "\x01\x02\x03\x04"s);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer) + 4, 16), AddressBytes(v6));
}

}  // namespace
