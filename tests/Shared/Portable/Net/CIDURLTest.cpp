#include "Shared/Portable/Net/CIDURL.h"

#include "Shared/Portable/Net/URLInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

TEST(CIDURL, RecognisesTheSchemeInAnyCase) {
  EXPECT_TRUE(IsCIDURL(URLInfo(std::string_view("cid:part1@host"))));
  EXPECT_TRUE(IsCIDURL(URLInfo(std::string_view("CiD:x"))));
  EXPECT_FALSE(IsCIDURL(URLInfo(std::string_view("cids:x"))));
  EXPECT_FALSE(IsCIDURL(URLInfo(std::string_view("part1@host"))));
}

TEST(CIDURL, DecodesTheSchemeSpecificPart) {
  const auto bytes = DecodeSchemeSpecificPart(URLInfo(std::string_view("cid:a%20b%00%4#frag")));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string("a b\0%4", 6));
  EXPECT_TRUE(DecodeSchemeSpecificPart(URLInfo(std::string_view("cid:"))).empty());
  EXPECT_THROW(DecodeSchemeSpecificPart(URLInfo(std::string_view("a"))), NoSchemeError);
}

}  // namespace
