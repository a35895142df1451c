#include "Shared/Portable/JSON/JSONEscape.h"
#include "Shared/Portable/JSON/JSONEscaper.h"
#include "Shared/Portable/Text/UStringBuilder.h"

#include "tests/Support/ChunkRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Escape(std::string_view text) {
  UStringBuilder<UTF8> out;
  out.Start();
  JSONEscape(text, out);
  out.End();
  return out.Text().ToStdString();
}

TEST(JSONEscape, EscapesWhatAJSONStringCannotHoldRaw) {
  struct Case {
    std::string_view text, escaped;
  } cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"q\"b\\s/a'", "q\\\"b\\\\s\\u002fa\\u0027"},
      {"\b\t\n\f\r", "\\b\\t\\n\\f\\r"},
      {std::string_view("\x00\x01\x1f\x7f", 4), "\\u0000\\u0001\\u001f\\u007f"},
      {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},  // UTF-8 stays raw
      {"\xff\x80", "\xff\x80"},
      {" ~", " ~"},
  };
  for (const auto& c : cases) EXPECT_EQ(Escape(c.text), c.escaped) << c.text;
}


TEST(JSONEscaper, ForwardsStartAndEndAndPassesRunsAsSlices) {
  const std::string_view text = "ab\"cd\n";
  ChunkRecorder recorder(text);
  JSONEscaper escaper(recorder);
  escaper.Start();
  escaper.Receive(text);
  escaper.End();
  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{"start", "slice:ab", "escape:\\\"", "slice:cd", "escape:\\n", "end"}));
}

}  // namespace
