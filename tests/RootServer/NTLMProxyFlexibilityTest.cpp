#include "RootServer/NTLMProxyFlexibility.h"

#include "Shared/Portable/Settings/ConfigurationString.h"
#include "tests/Shared/Portable/Settings/TemporaryHive.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

class NTLMProxyFlexibilityTest : public TemporaryHive {};

TEST_F(NTLMProxyFlexibilityTest, OnlyExactlyZeroKeepsTheStrictRequirements) {
  struct Case {
    std::optional<std::string> stored;  // absent: no value at all
    std::uint32_t requirements;
  };
  const Case cases[] = {
      {std::nullopt, 2068}, {"0", 2068}, {"00", 2048}, {"", 2048}, {"1", 2048}, {" 0", 2048},
  };
  for (const Case& c : cases) {
    if (c.stored) {
      ConfigurationString(ConfigurationScope::CompanyKey, "Hestral Server", "Proxy", "NTLMProxyFlexibility", "0")
          .Write(UTF8Ref(*c.stored));
    }
    ApplyNTLMProxyFlexibility();
    EXPECT_EQ(NTLMProxyContextRequirements(), c.requirements) << c.stored.value_or("(absent)");
  }
  EXPECT_EQ(NTLMStrictContextRequirements, 2068u);
}

}  // namespace
