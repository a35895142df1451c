#include "Shared/Portable/XML/XMLWriterPL.h"

#include "Shared/Portable/Lines/LineFlattener.h"
#include "Shared/Portable/Lines/LineReceiver.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/XML/XMLLayout.h"
#include "Shared/Portable/XML/XMLTreeParserPL.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace {

// Collects the lines, each break written as "\n", and checks the offsets the
// writer passes: it makes its own lines, so every offset is 0.
class LineText : public LineReceiver {
public:
  void Start(std::uint64_t offset) override {
    ++starts;
    EXPECT_EQ(offset, 0u);
  }
  void ReceiveText(ConstData piece) override { text.append(piece.View()); }
  void EndLine(LineBreakOffsets lineBreak) override {
    text += '\n';
    EXPECT_EQ(lineBreak.begin, 0u);
    EXPECT_EQ(lineBreak.end, 0u);
  }
  void End(std::uint64_t offset) override {
    ++ends;
    EXPECT_EQ(offset, 0u);
  }

  std::string text;
  int starts = 0;
  int ends = 0;
};

XMLAttributeListPL Attributes(std::initializer_list<std::pair<std::string_view, std::string_view>> pairs) {
  XMLAttributeListPL list;
  for (const auto& [name, value] : pairs) list.Append({CopiedUString<UTF8>(name), CopiedUString<UTF8>(value)});
  return list;
}

// The example document: a root with two attributes, a child with text and an
// empty child, and a nested child left open for Finish to close.
void WriteExample(XMLWriterPL& writer) {
  auto rootAttributes = Attributes({{"a", "1"}, {"b", "q\"&<>\xc3\xa9"}});
  auto none = Attributes({});
  writer.WriteDocument("root", rootAttributes, "UTF-8");
  writer.StartElement("c", none);
  writer.WriteText("A&B<\xc3\xa9>\"");
  writer.EndElement();
  writer.StartElement("d", none);
  writer.EndElement();
  writer.StartElement("e", none);
  writer.StartElement("f", none);
  writer.Finish();
}

TEST(XMLWriterPL, LayoutsWriteTheDocumentByteForByte) {
  struct Case {
    std::uint32_t layout;
    std::string_view document;
  } cases[] = {
      {XMLLayout::Indented,
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
       "<root a=\"1\" b=\"q&quot;&amp;&lt;&gt;\xc3\xa9\">\n"
       "\t<c>A&amp;B&lt;&#xc3;&#xa9;&gt;\"</c>\n"
       "\t<d></d>\n"
       "\t<e>\n"
       "\t\t<f></f>\n"
       "\t</e>\n"
       "</root>"},
      {XMLLayout::LineBreaks,
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
       "<root a=\"1\" b=\"q&quot;&amp;&lt;&gt;\xc3\xa9\">\n"
       "<c>A&amp;B&lt;&#xc3;&#xa9;&gt;\"</c>\n"
       "<d></d>\n"
       "<e>\n"
       "<f></f>\n"
       "</e>\n"
       "</root>"},
      {XMLLayout::Compact,
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root a=\"1\" b=\"q&quot;&amp;&lt;&gt;\xc3\xa9\">"
       "<c>A&amp;B&lt;&#xc3;&#xa9;&gt;\"</c><d></d><e><f></f></e></root>"},
  };
  for (const auto& c : cases) {
    LineText out;
    XMLWriterPL writer(out, c.layout);
    WriteExample(writer);
    EXPECT_EQ(out.text, c.document) << "layout " << c.layout;
    EXPECT_EQ(out.starts, 1);
    EXPECT_EQ(out.ends, 1);
  }
}

TEST(XMLWriterPL, TheLineReceiverChoosesTheSeparator) {
  std::string bytes;
  StringReceiver target(bytes);
  LineFlattener flattener(ConstData(std::string_view("\r\n")), target);
  XMLWriterPL writer(flattener, XMLLayout::LineBreaks);
  auto none = Attributes({});
  writer.WriteDocument("r", none);
  writer.StartElement("x", none);
  writer.EndElement();
  writer.WriteText("tail");
  writer.Finish();
  EXPECT_EQ(bytes, "<?xml version=\"1.0\"?>\r\n<r>\r\n<x></x>\r\ntail</r>");
}

TEST(XMLWriterPL, TextBytesAboveASCIIBecomeOneByteReferences) {
  LineText out;
  XMLWriterPL writer(out, XMLLayout::Compact);
  auto none = Attributes({});
  writer.StartElement("t", none);
  writer.WriteText("\x7f\x80\xff caf\xc3\xa9 \xe2\x82\xac");
  writer.Finish();
  EXPECT_EQ(out.text, "<t>\x7f&#x80;&#xff; caf&#xc3;&#xa9; &#xe2;&#x82;&#xac;</t>");
}

TEST(XMLWriterPL, ValidNamesFollowTheByteRule) {
  struct Case {
    std::string_view name;
    bool valid;
  } cases[] = {
      {"a", true},      {"Z9", true},        {"_x", true},        {":x", true},     {"a-b.c:d_e", true},
      {"\xe9t\xe9", true},                   {"a\xb7", true},     {"\xc0\xd6\xd8\xf6\xf8\xff", true},
      {"", false},      {"1a", false},       {"-a", false},       {".a", false},    {"a b", false},
      {"\xb7", false},  {"\xd7", false},     {"a\xf7", false},    {"a\xa9", false}, {"a=b", false},
      {"a>", false},    {std::string_view("a\0", 2), false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidXMLName(c.name), c.valid) << c.name;
}

TEST(XMLWriterPL, InvalidNamesRaiseBeforeAnythingOfTheElementIsWritten) {
  struct Case {
    std::string_view element, attribute;
    std::string_view message;
  } cases[] = {
      {"1st", "ok", "Unable to write XML element with invalid element name '1st'"},
      {"a b", "ok", "Unable to write XML element with invalid element name 'a b'"},
      {"", "ok", "Unable to write XML element with invalid element name ''"},
      {"item", "bad name", "Unable to write XML element 'item' with invalid attribute name 'bad name'"},
      {"item", "", "Unable to write XML element 'item' with invalid attribute name ''"},
  };
  for (const auto& c : cases) {
    LineText out;
    XMLWriterPL writer(out, XMLLayout::Indented);
    auto none = Attributes({});
    writer.WriteDocument("root", none);
    const std::string before = out.text;
    auto attributes = Attributes({{"first", "1"}, {c.attribute, "v"}});
    try {
      writer.StartElement(c.element, attributes);
      ADD_FAILURE() << "no exception for " << c.element << " / " << c.attribute;
    } catch (const InvalidXMLElementName& e) {
      EXPECT_TRUE(c.attribute == "ok");
      EXPECT_EQ(std::string_view(e.what()), c.message);
    } catch (const InvalidXMLAttributeName& e) {
      EXPECT_FALSE(c.attribute == "ok");
      EXPECT_EQ(std::string_view(e.what()), c.message);
    }
    EXPECT_EQ(out.text, before) << c.element;
    // The document goes on as if the element had not been asked for.
    writer.Finish();
    EXPECT_EQ(out.text, "<?xml version=\"1.0\"?>\n<root></root>");
  }
}

TEST(XMLWriterPL, OutputReadsBackThroughTheSimpleParser) {
  LineText out;
  XMLWriterPL writer(out, XMLLayout::Indented);
  auto rootAttributes = Attributes({{"version", "2"}, {"name", "q\"&<>\xc3\xa9'"}});
  auto childAttributes = Attributes({{"k", "v"}});
  auto none = Attributes({});
  writer.WriteDocument("map", rootAttributes, "UTF-8");
  writer.StartElement("entry", childAttributes);
  writer.WriteText("A&B<\xc3\xa9>\"\x01");
  writer.EndElement();
  writer.StartElement("empty", none);
  writer.Finish();

  XMLTreeParserPL parser;
  parser.Parse(ConstData(std::string_view(out.text)));
  ASSERT_NE(parser.GetRoot(), nullptr);
  EXPECT_FALSE(parser.HasOpenElements());
  XMLElementPL& root = *parser.GetRoot();
  EXPECT_EQ(root.GetName().Ref().View(), "map");
  EXPECT_EQ(root.GetAttribute("version").View(), "2");
  EXPECT_EQ(root.GetAttribute("name").View(), "q\"&<>\xc3\xa9'");
  const auto& children = root.GetChildren();
  ASSERT_EQ(children.size(), 2u);
  const XMLElementPL& entry = children.front();
  EXPECT_EQ(entry.GetName().Ref().View(), "entry");
  EXPECT_EQ(entry.GetAttribute("k").View(), "v");
  EXPECT_EQ(entry.GetText().View(), "A&B<\xc3\xa9>\"\x01");
  EXPECT_EQ(children.back().GetName().Ref().View(), "empty");
  EXPECT_TRUE(children.back().GetText().Empty());
}

}  // namespace
