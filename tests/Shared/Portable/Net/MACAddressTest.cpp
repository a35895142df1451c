#include "Shared/Portable/Net/MACAddress.h"

#include "Shared/Portable/Numbers/IntegerParsing.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(ParseMACAddress, ReadsSixHexadecimalBytesJoinedByDashes) {
  const struct {
    std::string_view text;
    std::uint64_t value;
  } cases[] = {
      {"00-1A-2b-3C-4d-5E", 0x001A2B3C4D5Eu},
      {"ff-FF-ff-FF-ff-FF", 0xFFFFFFFFFFFFu},
      {"0-1-2-3-4-5", 0x000102030405u},
      {"000-1-2-3-4-05", 0x000102030405u},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseMACAddress(c.text), c.value) << c.text;
}

TEST(ParseMACAddress, RefusesOtherTexts) {
  for (const std::string_view text : {"00:1A:2B:3C:4D:5E", "00-1A-2B-3C-4D", "", "100-1-2-3-4-5",
                                      "00-1A-2B-3C-4D-5E-", "000-1A-2B-3C-4D-5E"})
    EXPECT_THROW(ParseMACAddress(text), NotAMACAddress) << text;
  for (const std::string_view text : {"00-1A-2B-3C-4D-5G", "00-1A--3C-4D-5E", "0-1-2-3-4-5-6", "0-1-2-3-4- 5"})
    EXPECT_THROW(ParseMACAddress(text), NotANumeral) << text;
}

}  // namespace
