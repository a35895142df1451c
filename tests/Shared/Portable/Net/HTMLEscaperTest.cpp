#include "Shared/Portable/Net/HTMLEscaper.h"

#include "tests/Support/ChunkRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

TEST(HTMLEscapeText, ReplacesMarkupCharactersUnderItsOptions) {
  const struct {
    std::string_view text;
    std::uint32_t options;
    std::string_view escaped;
  } cases[] = {
      {"a < b & \"c\"", 0, "a &lt; b &amp; &quot;c&quot;"},
      {"a < b & \"c\"", HTMLKeepAmpersands, "a &lt; b & &quot;c&quot;"},
      {"a < b & \"c\"", HTMLEscapeSpaces, "a&nbsp;&lt;&nbsp;b&nbsp;&amp;&nbsp;&quot;c&quot;"},
      {"<>&amp;", 0, "&lt;&gt;&amp;amp;"},
      {"it's\r\n", 0, "it's\r\n"},
      {"a\nb\n", 0, "a\nb\n"},
      {"a\nb\n", HTMLEscapeLineFeeds, "a\n<br />b\n<br />"},
      {"a & b\n", HTMLEscapeSpaces | HTMLEscapeLineFeeds | HTMLKeepAmpersands, "a&nbsp;&&nbsp;b\n<br />"},
      {std::string_view("x\0y", 3), 0, "x&#00;y"},
      {"caf\xc3\xa9 \xe2\x82\xac>\xff", 0, "caf\xc3\xa9 \xe2\x82\xac&gt;\xff"},
      {"", HTMLEscapeSpaces, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(HTMLEscapeText(c.text, c.options).View(), c.escaped) << c.text;
}


TEST(HTMLEscaper, ForwardsStartAndEndAndPassesRunsAsSlices) {
  const std::string_view text = "ab<cd\"";
  ChunkRecorder recorder(text);
  HTMLEscaper escaper(recorder, 0);
  escaper.Start();
  escaper.Receive(text);
  escaper.End();
  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{"start", "slice:ab", "escape:&lt;", "slice:cd", "escape:&quot;", "end"}));
}

}  // namespace
