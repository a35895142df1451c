#include "Shared/Portable/Numbers/BooleanText.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(BooleanText, OnlyZeroAndLowerCaseFalseAreFalse) {
  struct Case {
    std::string_view text;
    bool value;
  } cases[] = {
      {"0", false}, {"false", false}, {"FALSE", true}, {"False", true}, {"", true},
      {"00", true}, {"false ", true}, {"1", true},    {"no", true},
  };
  for (const auto& c : cases) EXPECT_EQ(TextIsTrue(UTF8Ref(c.text)), c.value) << '"' << c.text << '"';
}

}  // namespace
