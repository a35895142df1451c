#include "Shared/Portable/Lines/FlattenLines.h"

#include <gtest/gtest.h>

namespace {

TEST(FlattenLines, EachBreakBecomesOneSpace) {
  struct Case {
    std::string_view text, flat;
  } cases[] = {
      {"", ""},
      {"one line", "one line"},
      {"a\r\nb", "a b"},
      {"a\n\rb", "a b"},
      {"a\r\rb", "a  b"},
      {"a\n\nb", "a  b"},
      {"\ttitle \nnext\r", "\ttitle  next "},
      {"caf\xC3\xA9\nna\xC3\xAFve", "caf\xC3\xA9 na\xC3\xAFve"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FlattenLines(UTF8Ref(c.text)).View(), c.flat) << testing::PrintToString(c.text);
}

}  // namespace
