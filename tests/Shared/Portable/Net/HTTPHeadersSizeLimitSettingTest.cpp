#include "Shared/Portable/Net/HTTPHeaderMap.h"

#include "tests/Shared/Portable/Settings/TemporaryHive.h"

#include <gtest/gtest.h>

namespace {

using HTTPHeadersSizeLimitSetting = TemporaryHive;

TEST_F(HTTPHeadersSizeLimitSetting, IsCountedInKibibytes) {
  EXPECT_EQ(ReadHTTPHeadersSizeLimitSetting(), 819'200u);
  const std::string key = "Software\\Orvane\\HestralClient\\Settings\\Client\\_ORVRelay_HTTPServer_HeadersSizeLimit";
  StoreValue(key, "value", REG_SZ, TextBytes("16"));
  EXPECT_EQ(ReadHTTPHeadersSizeLimitSetting(), 16'384u);
  StoreValue(key, "value", REG_SZ, TextBytes("4194304"));
  EXPECT_EQ(ReadHTTPHeadersSizeLimitSetting(), 0xFFFFFFFFu);
}

}  // namespace
