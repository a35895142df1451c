#include "Shared/Portable/Net/MACAddress.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(FormatMACAddress, WritesSixLowercaseBytesMostSignificantFirst) {
  const struct {
    std::uint64_t value;
    std::string_view text;
  } cases[] = {
      {0x00155D010203u, "00-15-5d-01-02-03"},
      {0, "00-00-00-00-00-00"},
      {0xFFFFFFFFFFFFu, "ff-ff-ff-ff-ff-ff"},
      {0xABCD00155D010203u, "00-15-5d-01-02-03"},  // bits above 48 are not part of the address
  };
  for (const auto& c : cases) EXPECT_EQ(FormatMACAddress(c.value).View(), c.text) << std::hex << c.value;
}

TEST(FormatMACAddress, ParsesBackToTheSameValue) {
  for (const std::uint64_t value : {std::uint64_t{0x001A2B3C4D5E}, std::uint64_t{0xF0E0D0C0B0A0}, std::uint64_t{1}})
    EXPECT_EQ(ParseMACAddress(FormatMACAddress(value)), value);
}

}  // namespace
