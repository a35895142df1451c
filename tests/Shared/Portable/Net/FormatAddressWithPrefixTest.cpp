#include "Shared/Portable/Net/FormatAddressWithPrefix.h"

#include "tests/Shared/Portable/Net/IPAddressTestSupport.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(FormatAddressWithPrefix, WritesTheAddressSlashAndTheLength) {
  const struct {
    IPAddress address;
    std::uint8_t prefixLength;
    std::string_view text;
  } cases[] = {
      {TestIPv4("10.1.0.0"), 16, "10.1.0.0/16"},
      {TestIPv4("0.0.0.0"), 0, "0.0.0.0/0"},
      {TestIPv6("2001:db8::"), 32, "2001:db8::/32"},
      {TestIPv6("fe80::1"), 128, "fe80::1/128"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatAddressWithPrefix(c.address, c.prefixLength).View(), c.text);
}

TEST(FormatAddressWithPrefix, PassesTheFormattingOptionsToTheAddress) {
  EXPECT_EQ(FormatAddressWithPrefix(TestIPv4("10.0.0.0"), 8, true, 3).View(), "::10.0.0.0/8");
  EXPECT_EQ(FormatAddressWithPrefix(TestIPv6("2001:db8::"), 48, false, 0).View(),
            "2001:0db8:0000:0000:0000:0000:0000:0000/48");
  EXPECT_EQ(FormatAddressWithPrefix(TestIPv6("fe80::1", 7), 64, false, 2, 0, true).View(), "fe80::1%7/64");
}

}  // namespace
