#include "Shared/Portable/Net/URLDecodeToString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(URLDecodeToStringTest, DecodesEscapesAndPlusSigns) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"ORV%2Exsd", "ORV.xsd"},
      {"a+b%20c", "a b c"},
      {"%2B+%2b", "+ +"},
      {"caf%C3%A9", "caf\xC3\xA9"},
      {"%zz%4g", "%zz%4g"},
      {"open%4", "open%4"},
      {"end%", "end%"},
      {"nul%00x", std::string("nul\0x", 5)},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(URLDecodeToString(ConstData(c.in)).ToStdString(), c.out) << c.in;
}

}  // namespace
