#include "Shared/Portable/XML/SimpleXMLSAXParser.h"

#include "Shared/Portable/XML/FormatError.h"
#include "Shared/Portable/XML/RapidXMLReader.h"
#include "Shared/Portable/XML/XMLNestingDepth.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using DocumentReader = std::function<std::unique_ptr<XMLElement>(UTF8Ref)>;

const struct {
  const char* name;
  DocumentReader read;
} readers[] = {
    {"simple", ParseXMLDocumentSimple},
    {"rapid", ParseXMLDocumentRapid},
};

TEST(SimpleXMLSAXParserTest, BothReadersBuildTheSameTree) {
  const std::string_view text = "<?xml version=\"1.0\"?>\n<a x=\"1\">\n\t<b>t</b>\n\t<b>u</b>\n\t<c k='v'></c>\n</a>\n";
  for (const auto& reader : readers) {
    const auto root = reader.read(UTF8Ref(text));
    EXPECT_EQ(root->GetName().View(), "a") << reader.name;
    EXPECT_EQ(root->GetAttributes().size(), 1u) << reader.name;
    EXPECT_EQ(root->GetAttribute("x").View(), "1") << reader.name;
    ASSERT_EQ(root->GetChildren().size(), 3u) << reader.name;
    EXPECT_EQ(root->GetChild(UTF8Ref("b")).GetText().View(), "t") << reader.name;
    EXPECT_EQ(root->GetChildren()[1].GetText().View(), "u") << reader.name;
    EXPECT_EQ(root->GetChild(UTF8Ref("c")).GetAttribute("k").View(), "v") << reader.name;
    EXPECT_TRUE(root->GetChild(UTF8Ref("c")).GetText().Empty()) << reader.name;
  }
}

TEST(SimpleXMLSAXParserTest, WhitespaceBetweenChildrenIsText) {
  // The RapidXml reader drops runs of whitespace that only separate markup.
  const std::string_view text = "<a>\n\t<b> t </b>\n\t<c></c>\n</a>";
  EXPECT_EQ(ParseXMLDocumentSimple(UTF8Ref(text))->GetText().View(), "\n\t\n\t\n");
  EXPECT_TRUE(ParseXMLDocumentRapid(UTF8Ref(text))->GetText().Empty());
  for (const auto& reader : readers)
    EXPECT_EQ(reader.read(UTF8Ref(text))->GetChild(UTF8Ref("b")).GetText().View(), " t ") << reader.name;
}

TEST(SimpleXMLSAXParserTest, TheLastValueOfARepeatedAttributeAndTheLastTopLevelElementWin) {
  const auto root = ParseXMLDocumentSimple(UTF8Ref("<first></first><second a='1' a='2'>t</second>"));
  EXPECT_EQ(root->GetName().View(), "second");
  EXPECT_EQ(root->GetAttribute("a").View(), "2");
  EXPECT_EQ(root->GetText().View(), "t");
}

TEST(SimpleXMLSAXParserTest, ADocumentWithoutAnElementIsAFormatError) {
  for (const char* text : {"", "no markup at all", "<?xml version='1.0'?>", "<!-- <a></a> -->", "</a>"})
    EXPECT_THROW(ParseXMLDocumentSimple(UTF8Ref(std::string_view(text))), FormatError) << text;
}

TEST(SimpleXMLSAXParserTest, AMillionDeepDocumentFailsCleanly) {
  std::string deep;
  for (int i = 0; i < 1000000; ++i) deep += "<e>";
  for (int i = 0; i < 1000000; ++i) deep += "</e>";
  for (const auto& reader : readers) EXPECT_THROW(reader.read(UTF8Ref(deep)), XMLNestingTooDeep) << reader.name;
}

}  // namespace
