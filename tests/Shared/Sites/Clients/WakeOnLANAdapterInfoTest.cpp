#include "Shared/Sites/Clients/WakeOnLANAdapterInfo.h"

#include "Shared/Portable/Net/FormatIPAddress.h"
#include "Shared/Portable/Net/MACAddress.h"
#include "Shared/Portable/Net/ParseIPAddress.h"

#include <gtest/gtest.h>

#include <string>

namespace {

WakeOnLANAdapterInfo Parse(const std::string& text) { return ParseWakeOnLANAdapterInfo(UTF8Ref(text)); }
std::string Address(const IPAddress& address) { return FormatIPAddress(address).Ref().ToStdString(); }
std::string Subnet(const IPSubnet& subnet) { return FormatSubnetText(subnet).Ref().ToStdString(); }

}  // namespace

TEST(WakeOnLANAdapterInfoTest, IPv4LinesRoundTrip) {
  const std::string line = "00-15-5d-01-02-0a_192.168.4.0/22_192.168.5.7_1";
  const WakeOnLANAdapterInfo info = Parse(line);
  EXPECT_EQ(info.macAddress, 0x00155d01020aULL);
  EXPECT_EQ(Subnet(info.subnet), "192.168.4.0/22");
  EXPECT_EQ(Address(info.address), "192.168.5.7");
  EXPECT_TRUE(info.flag);
  EXPECT_TRUE(info.subnetIsCanonical);
  EXPECT_EQ(FormatWakeOnLANAdapterInfo(info).View(), line);

  // Upper-case hexadecimal reads too; the text is written in lower case.
  EXPECT_EQ(FormatWakeOnLANAdapterInfo(Parse("AA-BB-CC-DD-EE-FF_10.0.0.0/8_10.1.2.3_0")).View(),
            "aa-bb-cc-dd-ee-ff_10.0.0.0/8_10.1.2.3_0");
}

TEST(WakeOnLANAdapterInfoTest, ASubnetWithHostBitsIsKeptAsUnknown) {
  const WakeOnLANAdapterInfo info = Parse("00-15-5d-01-02-0a_192.168.5.7/22_192.168.5.7_0");
  EXPECT_FALSE(info.subnetIsCanonical);
  EXPECT_EQ(Subnet(info.subnet), "0.0.0.0/0");
  EXPECT_EQ(Address(info.address), "192.168.5.7");
  EXPECT_FALSE(info.flag);
}

TEST(WakeOnLANAdapterInfoTest, IPv6LinesKeepTheAddressAndDeriveTheSubnet) {
  const std::string line = "00-15-5d-01-02-0a^fe80::215:5dff:fe01:20a/64_1";
  const WakeOnLANAdapterInfo info = Parse(line);
  EXPECT_EQ(Address(info.address), "fe80::215:5dff:fe01:20a");
  EXPECT_EQ(Subnet(info.subnet), "fe80::/64");
  EXPECT_EQ(FormatWakeOnLANAdapterInfo(info).View(), line);

}

TEST(WakeOnLANAdapterInfoTest, LinesHaveALengthLimitPerForm) {
  const std::string ipv4 = "00-15-5d-01-02-0a_192.168.100.128/25_192.168.100.100_1";
  ASSERT_EQ(ipv4.size(), 54u);
  EXPECT_EQ(Subnet(Parse(ipv4).subnet), "192.168.100.128/25");
  const std::string ipv4At55 = "00-15-5d-01-02-0a_192.168.100.128/025_192.168.100.100_1";
  ASSERT_EQ(ipv4At55.size(), 55u);
  EXPECT_THROW(Parse(ipv4At55), NotAWakeOnLANAdapterInfo);

  const std::string ipv6 = "00-15-5d-01-02-0a^2001:0db8:1234:5678:9abc:def0:1234:5678/00000000000128_0";
  ASSERT_EQ(ipv6.size(), 74u);
  EXPECT_EQ(Address(Parse(ipv6).address), "2001:db8:1234:5678:9abc:def0:1234:5678");
  const std::string ipv6At75 = "00-15-5d-01-02-0a^2001:0db8:1234:5678:9abc:def0:1234:5678/000000000000128_0";
  EXPECT_THROW(Parse(ipv6At75), NotAWakeOnLANAdapterInfo);
}

TEST(WakeOnLANAdapterInfoTest, MalformedLinesAreRefused) {
  // Each of these breaks the shape itself.
  const std::string refused[] = {
      "00-15-5d-01-02-0a",
      "00-15-5d-01-02-0a-192.168.4.0/22_192.168.5.7_1",
      "00-15-5d-01-02-0a_192.168.4.0/22_192.168.5.7_2",
      "00-15-5d-01-02-0a_192.168.4.0/22_192.168.5.7_",
      "00-15-5d-01-02-0a_192.168.4.0/22_192.168.5.7_10",
      "00-15-5d-01-02-0a_192.168.4.0/22_192.168.5.7",
      "00-15-5d-01-02-0a_192.168.4.0/22",
      "00-15-5d-01-02-0a^192.168.4.0/22_1",
      "00-15-5d-01-02-0a^fe80::1/64",
  };
  for (const std::string& line : refused) EXPECT_THROW(Parse(line), NotAWakeOnLANAdapterInfo) << line;
  // The texts inside raise their own errors.
  EXPECT_THROW(Parse("00-15-5d-01-02-zz_192.168.4.0/22_192.168.5.7_1"), DebuggableException);
  EXPECT_THROW(Parse("00-15-5d-01-02000_192.168.4.0/22_192.168.5.7_1"), NotAMACAddress);
  EXPECT_THROW(Parse("00-15-5d-01-02-0a_192.168.4.0-22_192.168.5.7_1"), NotAnIPSubnet);
  EXPECT_THROW(Parse("00-15-5d-01-02-0a_192.168.4.0/22_192.168.5.x_1"), NotAnIPAddress);
}
