#include "Shared/Portable/Codecs/DecodeBasicCredentials.h"

#include "Shared/Portable/Codecs/Base64Encoder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DecodeBasicCredentials, SplitsAtTheFirstColon) {
  const struct {
    std::string_view plain;
    bool found;
    std::string_view user, password;
  } cases[] = {
      {"alice:se:cret", true, "alice", "se:cret"},
      {"alice:", true, "alice", ""},
      {":secret", true, "", "secret"},
      {"alice", false, "", ""},
      {"", false, "", ""},
  };
  for (const auto& c : cases) {
    const std::string encoded = Base64EncodeText(ConstData(c.plain));
    const auto credentials = DecodeBasicCredentials(encoded);
    ASSERT_EQ(credentials.has_value(), c.found) << c.plain;
    if (!c.found) continue;
    EXPECT_EQ(credentials->first.View(), c.user) << c.plain;
    EXPECT_EQ(credentials->second.View(), c.password) << c.plain;
  }
}

}  // namespace
