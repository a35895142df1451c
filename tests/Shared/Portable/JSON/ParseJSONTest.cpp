#include "Shared/Portable/JSON/ParseJSON.h"

#include "Shared/Portable/Files/FileIOError.h"
#include "Shared/Portable/JSON/JSONParser.h"
#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Portable/Text/TextExceptions.h"

#include "tests/Shared/Portable/Files/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A document larger than one pull of the reader, so it reaches the parser in
// several pieces.
std::string LongArray(int count) {
  std::string text = "\xEF\xBB\xBF[";
  for (int i = 0; i < count; ++i) text += (i ? ",\"" : "\"") + std::to_string(i) + "\\u00e9\"";
  return text + "]";
}

void ExpectLongArray(const SharingPtr<JSONValue>& tree, int count) {
  const JSONArray::Elements& elements = JSONValue::AsArray(tree).GetElements();
  ASSERT_EQ(elements.size(), static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    AutoUString<UTF8> text;
    JSONValue::AsString(elements[i], text);
    ASSERT_EQ(text.ToStdString(), std::to_string(i) + "\xC3\xA9");
  }
}

TEST(ParseJSON, ReadsAReaderFromItsPositionToItsEnd) {
  const std::string text = "xx" + LongArray(2000);
  ConstDataReader reader{ConstData(text)};
  std::uint8_t skipped[2];
  reader.Read(MutableData(skipped, sizeof skipped));
  ExpectLongArray(ParseJSON(reader), 2000);
  EXPECT_TRUE(reader.AtEnd());
}

TEST(ParseJSON, ReadsAFile) {
  TemporaryDirectory directory;
  ASSERT_TRUE(directory.Made());
  WriteTestFile(directory.Join("long.json"), LongArray(2000));
  ExpectLongArray(ParseJSONFile(directory.Location("long.json")), 2000);

  WriteTestFile(directory.Join("bad.json"), "{\"a\":1,}");
  EXPECT_THROW(ParseJSONFile(directory.Location("bad.json")), InvalidJSON);
  EXPECT_THROW(ParseJSONFile(directory.Location("missing.json")), FileNotFoundError);
}

TEST(ParseJSON, FailuresPassThroughUnchanged) {
  EXPECT_THROW(ParseJSONText(""), InvalidJSON);
  EXPECT_THROW(ParseJSONText("[1e5]"), InvalidJSON);
  EXPECT_THROW(ParseJSONText(std::string(129, '1')), DataOverflow);
  EXPECT_THROW(ParseJSONText(std::string(JSONParser::MaximumNestingDepth + 1, '[')), JSONNestingTooDeep);
}

}  // namespace
