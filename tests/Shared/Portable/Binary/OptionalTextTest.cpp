#include "Shared/Portable/Binary/OptionalText.h"

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"
#include "Shared/Portable/Text/UStringReceiver.h"
#include "Shared/Portable/XML/RapidXMLReader.h"
#include "Shared/Portable/XML/XMLLayout.h"
#include "Shared/Portable/XML/XMLWriter.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

OptionalText Present(std::string_view text) {
  OptionalText value;
  value.Assign(ConstData(text));
  return value;
}

TEST(OptionalText, ReadsTheStreamForm) {
  struct Case {
    const char* name;
    std::string bytes;
    bool present;
    std::string text;
    std::size_t consumed;
  } cases[] = {
      {"absent", Bytes({1, 0, 0, 0, 0}), false, "", 1},
      {"any non-zero byte is absent", Bytes({0x80, 3, 0, 0, 0}), false, "", 1},
      {"present and empty", Bytes({0, 0, 0, 0, 0, 9}), true, "", 5},
      {"present", Bytes({0, 3, 0, 0, 0, 'a', 'b', 'c', 9}), true, "abc", 8},
  };
  for (const Case& c : cases) {
    ConstDataReader reader{ConstData(c.bytes)};
    OptionalText value = Present("previous");
    ReadOptionalText(reader, value);
    EXPECT_EQ(value.IsPresent(), c.present) << c.name;
    EXPECT_EQ(std::string(value.Text().View()), c.text) << c.name;
    if (c.present) {
      EXPECT_EQ(*value.Text().end, '\0') << c.name;
    }
    std::string rest(c.bytes.size() - c.consumed, '\0');
    reader.Read(MutableData(rest.data(), rest.size()));
    EXPECT_EQ(rest, c.bytes.substr(c.consumed)) << c.name;
  }
}

TEST(OptionalText, BadStreamFormsLeaveTheValueAlone) {
  const std::string overflow = Bytes({0, 0xFF, 0xFF, 0xFF, 0xFF, 'x'});
  const std::string truncated = Bytes({0, 5, 0, 0, 0, 'a', 'b'});
  const std::string empty;
  OptionalText value = Present("kept");

  ConstDataReader overflowReader{ConstData(overflow)};
  EXPECT_THROW(ReadOptionalText(overflowReader, value), RequiredValueWouldOverflow);
  ConstDataReader truncatedReader{ConstData(truncated)};
  EXPECT_THROW(ReadOptionalText(truncatedReader, value), NoMoreData);
  ConstDataReader emptyReader{ConstData(empty)};
  EXPECT_THROW(ReadOptionalText(emptyReader, value), NoMoreData);

  EXPECT_EQ(value.Text().View(), "kept");
}

TEST(OptionalText, EmptyTextsShareOneEmptyTextAndOtherCopiesAreDeep) {
  const OptionalText empty = Present("");
  const OptionalText emptyCopy(empty);
  EXPECT_TRUE(empty.IsPresent());
  EXPECT_TRUE(emptyCopy.IsPresent());
  EXPECT_EQ(emptyCopy.Text().begin, empty.Text().begin);
  EXPECT_EQ(*emptyCopy.Text().begin, '\0');

  const OptionalText text = Present("value");
  OptionalText copy;
  copy = text;
  EXPECT_EQ(copy.Text().View(), "value");
  EXPECT_NE(copy.Text().begin, text.Text().begin);

  copy.Assign(OptionalText());
  EXPECT_FALSE(copy.IsPresent());
  EXPECT_TRUE(copy.Text().Empty());

  OptionalText moved(std::move(copy = text));
  EXPECT_EQ(moved.Text().View(), "value");
}

TEST(OptionalText, AssigningPartOfItsOwnText) {
  OptionalText value = Present("a longer text");
  value.Assign(value.Text().AsData().View().substr(2, 6));
  EXPECT_EQ(value.Text().View(), "longer");
  EXPECT_EQ(*value.Text().end, '\0');
  value = value;  // self-assignment keeps the text
  EXPECT_EQ(value.Text().View(), "longer");
}

struct XMLCase {
  std::string_view element;
  std::optional<std::string_view> text;  // none: absent
};

const XMLCase xmlCases[] = {
    {"absent", std::nullopt},
    {"empty", ""},
    {"plain", "plain words"},
    {"spaced", "  padded\t"},
    {"markup", "a < b && c > \"d\""},
    {"cdataEnd", "x ]]> y <z>"},
    {"utf8", "\xC3\xBC" "ber \xE2\x82\xAC"},
    {"lineBreaks", "one\r\ntwo\rthree\n"},
};

TEST(OptionalText, RoundTripsThroughXMLInEveryLayout) {
  for (const std::uint32_t layout : {XMLLayout::Indented, XMLLayout::LineBreaks, XMLLayout::Compact}) {
    for (const bool escapeLineBreaks : {false, true}) {
      AutoUString<UTF8> document;
      UStringReceiver<AutoUString<UTF8>> receiver(document);
      XMLWriter writer(receiver, layout);
      writer.SetLineBreakEscaping(escapeLineBreaks);
      writer.StartDocument().StartElement("record");
      for (const XMLCase& c : xmlCases) {
        if (!escapeLineBreaks && c.element == "lineBreaks") continue;
        WriteOptionalTextElement(writer, UTF8Ref(c.element), c.text ? Present(*c.text) : OptionalText());
      }
      writer.Finish();

      EXPECT_EQ(FindText(document.Ref(), UTF8Ref("absent")), document.Ref().end) << document.View();
      const auto root = ParseXMLDocumentRapid(document.Ref());
      for (const XMLCase& c : xmlCases) {
        if (!escapeLineBreaks && c.element == "lineBreaks") continue;
        OptionalText value = Present("previous");
        ReadOptionalChildText(*root, UTF8Ref(c.element), value);
        const std::string where = std::string(c.element) + " in layout " + std::to_string(layout) +
                                  (escapeLineBreaks ? " with escaped line breaks" : "");
        ASSERT_EQ(value.IsPresent(), c.text.has_value()) << where;
        if (c.text) {
          EXPECT_EQ(value.Text().View(), *c.text) << where;
          EXPECT_EQ(*value.Text().end, '\0') << where;
        }
      }
    }
  }
}

TEST(OptionalText, ReadsTheFirstChildOfExactlyThatName) {
  const auto root =
      ParseXMLDocumentRapid(UTF8Ref("<r><n>first</n><n>second</n><N>upper</N><e/><nested><m>x</m></nested></r>"));
  const struct {
    const char* child;
    std::optional<std::string_view> text;
  } cases[] = {
      {"n", "first"}, {"N", "upper"}, {"e", ""}, {"m", std::nullopt}, {"n ", std::nullopt}, {"", std::nullopt},
  };
  for (const auto& c : cases) {
    OptionalText value = Present("previous");
    ReadOptionalChildText(*root, UTF8Ref(std::string_view(c.child)), value);
    EXPECT_EQ(value.IsPresent(), c.text.has_value()) << c.child;
    if (c.text) {
      EXPECT_EQ(value.Text().View(), *c.text) << c.child;
    }
  }
}

}  // namespace
