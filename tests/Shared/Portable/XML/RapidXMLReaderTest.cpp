#include "Shared/Portable/XML/RapidXMLReader.h"

#include "Shared/Portable/XML/FormatError.h"
#include "Shared/Portable/XML/XMLNestingDepth.h"

#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

#include <string>
#include <vector>

namespace {

class RecordingReceiver : public XMLReceiver {
public:
  void StartElement(UTF8Ref name, const XMLAttributeMap& attributes) override {
    std::string line = "start " + name.ToStdString();
    for (const auto& [key, value] : attributes) line += " " + key.ToStdString() + "=" + value.ToStdString();
    events.push_back(line);
  }
  void EndElement() override { events.push_back("end"); }
  void Text(UTF8Ref text) override { events.push_back("text " + text.ToStdString()); }

  std::vector<std::string> events;
};

std::string Nested(std::size_t depth) {
  std::string text;
  for (std::size_t i = 0; i < depth; ++i) text += "<e>";
  for (std::size_t i = 0; i < depth; ++i) text += "</e>";
  return text;
}

TEST(RapidXMLReaderTest, BuildsTheTreeOfTheFirstElement) {
  const auto root = ParseXMLDocumentRapid(UTF8Ref(
      "<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ELEMENT a ANY>]>\n<!-- note -->"
      "<a x=\"1\">\n\t<b>t</b>\n\t<b>u</b>\n</a>\n<second/>"));
  EXPECT_EQ(root->GetName().View(), "a");
  ASSERT_EQ(root->GetAttributes().size(), 1u);
  EXPECT_EQ(root->GetAttribute("x").View(), "1");
  ASSERT_EQ(root->GetChildren().size(), 2u);
  EXPECT_EQ(root->GetChild(UTF8Ref("b")).GetText().View(), "t");
  EXPECT_EQ(root->GetChildren()[1].GetText().View(), "u");
}

TEST(RapidXMLReaderTest, ReplaysTextReferencesAndAttributes) {
  RecordingReceiver receiver;
  ParseXMLRapid(UTF8Ref("<r b='2' a=\"1&amp;&#x41;\" b='3'>x&lt;y<![CDATA[<z>]]><!--c--><?pi?>&#233;<e/></r>"),
                receiver);
  const std::vector<std::string> expected = {
      "start r a=1&A b=2",  // the first of a repeated name wins
      "text x<y", "text <z>", "text \xC3\xA9", "start e", "end", "end",
  };
  EXPECT_EQ(receiver.events, expected);
}

TEST(RapidXMLReaderTest, EntitiesOfTheDocumentTypeAreNeverExpanded) {
  const auto root = ParseXMLDocumentRapid(UTF8Ref(
      "<!DOCTYPE a [<!ENTITY local 'expanded'><!ENTITY file SYSTEM 'file:///etc/hostname'>]>"
      "<a>&local;&file;</a>"));
  EXPECT_EQ(root->GetText().View(), "&local;&file;");
}

TEST(RapidXMLReaderTest, EmptyTextIsRefused) {
  EXPECT_THROW(ParseXMLDocumentRapid(UTF8Ref("")), RapidXMLEmptyXmlRef);
  RecordingReceiver receiver;
  EXPECT_THROW(ParseXMLRapid(UTF8Ref(), receiver), RapidXMLEmptyXmlRef);
}

TEST(RapidXMLReaderTest, TextWithoutElementIsAFormatError) {
  for (const char* text : {" \r\n\t", "<?xml version='1.0'?>", "<!-- only a comment -->"}) {
    EXPECT_THROW(ParseXMLDocumentRapid(UTF8Ref(std::string_view(text))), FormatError) << text;
    RecordingReceiver receiver;
    ParseXMLRapid(UTF8Ref(std::string_view(text)), receiver);
    EXPECT_TRUE(receiver.events.empty());
  }
}

TEST(RapidXMLReaderTest, ParseErrorsOfTheLibraryPassThrough) {
  for (const char* text : {"<a>", "text", "<a x=1></a>", "<a><!-- open", "<a>&#x110000;</a>"})
    EXPECT_THROW(ParseXMLDocumentRapid(UTF8Ref(std::string_view(text))), rapidxml::parse_error) << text;
}

TEST(RapidXMLReaderTest, NestingUpToTheCapIsRead) {
  auto element = ParseXMLDocumentRapid(UTF8Ref(Nested(MaxXMLNestingDepth)));
  std::size_t depth = 1;
  for (const XMLElement* e = element.get(); !e->GetChildren().empty(); e = &e->GetChildren()[0]) ++depth;
  EXPECT_EQ(depth, MaxXMLNestingDepth);
}

TEST(RapidXMLReaderTest, DeeperNestingIsRefusedBeforeTheLibraryDescends) {
  // Each case nests one level too deep in a way the parser would follow.
  const std::string deep = Nested(MaxXMLNestingDepth);
  std::string million;
  for (int i = 0; i < 1000000; ++i) million += "<e>";
  const std::string cases[] = {
      Nested(MaxXMLNestingDepth + 1),
      "<r>" + deep + "</r>",
      deep.substr(0, 3 * MaxXMLNestingDepth) + "<empty/>" + deep.substr(3 * MaxXMLNestingDepth),
      // A quote is a name character, not the start of a value.
      "<a\"b>" + Nested(MaxXMLNestingDepth) + "\"></a\"b>",
      // Markup inside attribute values, comments and the doctype is not counted,
      // but what follows them is.
      "<r t='<x>' u=\"/>\"><!-- </r></r> -->" + deep + "</r>",
      "<!DOCTYPE r [<!ENTITY e '</r>'>]><r>" + deep + "</r>",
      million,
  };
  for (const std::string& text : cases) {
    RecordingReceiver receiver;
    EXPECT_THROW(ParseXMLRapid(UTF8Ref(text), receiver), XMLNestingTooDeep) << text.substr(0, 80);
    EXPECT_TRUE(receiver.events.empty());
  }
}

TEST(RapidXMLReaderTest, MarkupThatDoesNotNestIsNotCounted) {
  std::string wide = "<r>";
  for (std::size_t i = 0; i < 4 * MaxXMLNestingDepth; ++i) wide += "<e a='<b><b>'/><!--<c>--><![CDATA[<d>]]>";
  wide += "</r>";
  EXPECT_EQ(ParseXMLDocumentRapid(UTF8Ref(wide))->GetChildren().size(), 4 * MaxXMLNestingDepth);
}

TEST(RapidXMLReaderTest, ReplayOfADeepNodeIsRefusedAtTheCap) {
  // A node built by hand is walked without recursion and refused at the cap.
  rapidxml::xml_document<char> document;
  rapidxml::xml_node<char>* parent = &document;
  for (std::size_t i = 0; i <= MaxXMLNestingDepth; ++i) {
    auto* node = document.allocate_node(rapidxml::node_element, "e");
    parent->append_node(node);
    parent = node;
  }
  RecordingReceiver receiver;
  EXPECT_THROW(ReplayRapidXmlNode(*document.first_node(), receiver), XMLNestingTooDeep);
  EXPECT_EQ(receiver.events.size(), MaxXMLNestingDepth);
}

}  // namespace
