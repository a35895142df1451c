#include "Shared/Portable/Net/IPSubnet.h"

#include "Shared/Portable/Net/ParseIPAddress.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(IPSubnet, ParsesCanonicalSubnets) {
  const IPSubnet v4 = ParseIPSubnet("10.0.0.0/8");
  EXPECT_EQ(v4.prefixLength, 8);
  EXPECT_FALSE(v4.address.isIPv6);
  EXPECT_EQ(v4.netmask.address[12], 0xff);
  EXPECT_EQ(v4.netmask.address[13], 0);
  EXPECT_EQ(FormatSubnetText(v4).View(), "10.0.0.0/8");

  // IPv6 subnet addresses are not checked for host bits.
  const IPSubnet v6 = ParseIPSubnet("fe80::1/64");
  EXPECT_TRUE(v6.address.isIPv6);
  EXPECT_EQ(FormatSubnetText(v6).View(), "fe80::1/64");
  EXPECT_EQ(ParseIPSubnet("0.0.0.0/0").prefixLength, 0);
  EXPECT_EQ(ParseIPSubnet("::/128").prefixLength, 128);
}

TEST(IPSubnet, RefusesBadSubnets) {
  EXPECT_THROW(ParseIPSubnet("10.0.0.1/8"), NonCanonicalSubnetAddress);
  EXPECT_THROW(ParseIPSubnet("10.0.0.0/33"), SubnetPrefixLengthTooLarge);
  EXPECT_THROW(ParseIPSubnet("10.0.0.0/264"), SubnetPrefixLengthTooLarge);
  EXPECT_THROW(ParseIPSubnet("::/129"), SubnetPrefixLengthTooLarge);
  EXPECT_THROW(ParseIPSubnet("10.0.0.0"), NotAnIPSubnet);
  EXPECT_THROW(ParseIPSubnet(std::string(59, '1') + "/8"), NotAnIPSubnet);
  EXPECT_THROW(ParseIPSubnet("10.0.0.0/x"), NotANumeral);
  EXPECT_THROW(ParseIPSubnet("10.0.0.0/"), NotANumeral);
  EXPECT_THROW(ParseIPSubnet("10.0.0.0/99999999999"), NumeralTooLarge);
  // The length is read before the address.
  EXPECT_THROW(ParseIPSubnet("nonsense/x"), NotANumeral);
  EXPECT_THROW(ParseIPSubnet("nonsense/8"), NotAnIPAddress);
}

TEST(IPSubnet, ConstructorChecksTheAddressAgainstThePrefix) {
  const IPAddress address = ParseIPAddress("192.168.4.0");
  EXPECT_NO_THROW(IPSubnet(address, 22));
  EXPECT_THROW(IPSubnet(address, 21), NonCanonicalSubnetAddress);
  EXPECT_THROW(IPSubnet(address, 33), SubnetPrefixLengthTooLarge);
}

}  // namespace
