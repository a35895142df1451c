#include "Shared/Portable/XML/XMLWriter.h"

#include "Shared/Portable/Charsets/UTF16Transcoding.h"
#include "Shared/Portable/XML/XMLLayout.h"
#include "Shared/Portable/XML/XMLLibrary.h"
#include "Shared/Portable/XML/XMLParser.h"

#include "tests/Support/ChunkRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// Collects the document and counts the receiver's Start and End calls.
class DocumentText : public UTextReceiver<UTF8> {
public:
  void Start(const void*) override { ++starts; }
  void Receive(UTF8Ref piece) override { text.append(piece.View()); }
  void End() override { ++ends; }

  std::string text;
  int starts = 0;
  int ends = 0;
};

// True when the text is well-formed UTF-8 holding only characters XML 1.0
// allows. Checked through the strict UTF-16 transcoder, not the writer's own
// decoding.
bool HoldsOnlyXMLCharacters(const std::string& text) {
  AutoUString<UTF16> units;
  try {
    units = ConvertUTF8ToUTF16(UTF8Ref(text));
  } catch (const std::exception&) {
    return false;
  }
  for (const char16_t unit : units.View()) {
    if (unit < 0x20 && unit != u'\t' && unit != u'\n' && unit != u'\r') return false;
    if (unit == 0xFFFE || unit == 0xFFFF) return false;
  }
  return true;
}

TEST(XMLWriter, LayoutsWriteTheDocumentByteForByte) {
  struct Case {
    std::uint32_t layout;
    std::string_view document;
  } cases[] = {
      {XMLLayout::Indented,
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
       "<root id=\"1\">\n"
       "\t<a>text</a>\n"
       "\t<b></b>\n"
       "\t<c>\n"
       "\t\t<d>deep</d>\n"
       "\t\t<e></e>\n"
       "\t</c>\n"
       "</root>\n"},
      {XMLLayout::LineBreaks,
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
       "<root id=\"1\">\n"
       "<a>text</a>\n"
       "<b></b>\n"
       "<c>\n"
       "<d>deep</d>\n"
       "<e></e>\n"
       "</c>\n"
       "</root>\n"},
      {XMLLayout::Compact,
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
       "<root id=\"1\"><a>text</a><b></b><c><d>deep</d><e></e></c></root>\n"},
      {7,
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
       "<root id=\"1\"><a>text</a><b></b><c><d>deep</d><e></e></c></root>\n"},
  };
  for (const auto& c : cases) {
    DocumentText out;
    XMLWriter writer(out, c.layout);
    writer.StartDocument().StartElement("root").WriteAttribute("id", UTF8Ref("1"));
    writer.StartElement("a").WriteText("text").EndElement();
    writer.StartElement("b").EndElement();
    writer.StartElement("c").StartElement("d").WriteText("deep").EndElement().StartElement("e");
    writer.Finish();  // closes e, c and root, innermost first
    EXPECT_EQ(out.text, c.document) << "layout " << c.layout;
    EXPECT_EQ(out.starts, 1);
    EXPECT_EQ(out.ends, 1);
  }
}

TEST(XMLWriter, DocumentStartAndFinishForms) {
  DocumentText out;
  XMLWriter(out, XMLLayout::Indented).StartElement("r").Finish(true);
  EXPECT_EQ(out.text, "\n<r></r>");  // without a declaration the root still starts a line
  EXPECT_EQ(out.starts, 0);
  EXPECT_EQ(out.ends, 1);

  DocumentText shortForm;
  XMLWriter(shortForm, XMLLayout::Compact).StartDocument(true).StartElement("r").EndElement().EndElement().Finish();
  EXPECT_EQ(shortForm.text, "<?xml version=\"1.0\"?><r></r>\n");  // a spare EndElement writes nothing

  DocumentText unfinished;
  {
    XMLWriter writer(unfinished, XMLLayout::Compact);
    writer.StartDocument().StartElement("r");
  }
  EXPECT_EQ(unfinished.text, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r");
  EXPECT_EQ(unfinished.ends, 0);
}

TEST(XMLWriter, TextAfterAnEndTagStartsANewLine) {
  struct Case {
    std::uint32_t layout;
    std::string_view document;
  } cases[] = {
      {XMLLayout::Indented, "\n<p>\n\t<b>bold</b>\ntail\n\t<i></i>\n</p>"},
      {XMLLayout::LineBreaks, "\n<p>\n<b>bold</b>\ntail\n<i></i>\n</p>"},
      {XMLLayout::Compact, "<p><b>bold</b>tail<i></i></p>"},
  };
  for (const auto& c : cases) {
    DocumentText out;
    XMLWriter writer(out, c.layout);
    writer.StartElement("p").StartElement("b").WriteText("bold").EndElement().WriteText("tail");
    writer.StartElement("i").EndElement().EndElement().Finish(true);
    EXPECT_EQ(out.text, c.document) << "layout " << c.layout;
  }
}

TEST(XMLWriter, EscapesTextAndAttributeValues) {
  struct Case {
    std::string_view value;
    bool escapeLineBreaks;
    std::string_view asText, asAttribute;
  } cases[] = {
      {"a&b<c>d", false, "a&amp;b&lt;c&gt;d", "a&amp;b&lt;c&gt;d"},
      {"say \"hi\"", false, "say \"hi\"", "say &quot;hi&quot;"},
      {"it's\tfine", false, "it's\tfine", "it's\tfine"},
      {"caf\xc3\xa9 \xe2\x82\xac \x7f", false, "caf\xc3\xa9 \xe2\x82\xac \x7f", "caf\xc3\xa9 \xe2\x82\xac \x7f"},
      {"1\r\n2", false, "1\r\n2", "1\r\n2"},
      {"1\r\n2", true, "1&#xd;&#xa;2", "1&#xd;&#xa;2"},
      {"<\"&\">", true, "&lt;\"&amp;\"&gt;", "&lt;&quot;&amp;&quot;&gt;"},
      {"", false, "", ""},
  };
  for (const auto& c : cases) {
    DocumentText text;
    XMLWriter textWriter(text, XMLLayout::Compact);
    textWriter.SetLineBreakEscaping(c.escapeLineBreaks);
    textWriter.StartElement("e").WriteText(c.value).Finish(true);
    EXPECT_EQ(text.text, "<e>" + std::string(c.asText) + "</e>") << c.value;

    DocumentText attribute;
    XMLWriter attributeWriter(attribute, XMLLayout::Compact);
    attributeWriter.SetLineBreakEscaping(c.escapeLineBreaks);
    attributeWriter.StartElement("e").WriteAttribute("v", CopiedUString<UTF8>(c.value)).Finish(true);
    EXPECT_EQ(attribute.text, "<e v=\"" + std::string(c.asAttribute) + "\"></e>") << c.value;
  }
}

TEST(XMLWriter, PassesUnescapedRunsOnAsSlicesOfTheText) {
  const std::string_view text = "ab&cd\"e";
  ChunkRecorder recorder(text);
  XMLWriter writer(recorder, XMLLayout::Compact);
  writer.StartElement("t");
  recorder.events.clear();
  writer.WriteText(text);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"escape:>", "slice:ab", "escape:&amp;", "slice:cd\"e"}));
}

TEST(XMLWriter, WriteTextOrCDATAChoosesCDATAOnlyForSafeMarkup) {
  struct Case {
    std::string_view text;
    bool escapeLineBreaks;
    std::string_view written;
  } cases[] = {
      {"if a<b && c>d", false, "<![CDATA[if a<b && c>d]]>"},
      {"x]]>y<z", false, "x]]&gt;y&lt;z"},  // a "]]>" keeps it text
      {"plain words", false, "plain words"},
      {"quote \" and ] only", false, "quote \" and ] only"},
      {"a<b", true, "a&lt;b"},  // escaped line breaks never go into CDATA
      {"", false, ""},
  };
  for (const auto& c : cases) {
    DocumentText out;
    XMLWriter writer(out, XMLLayout::Compact);
    writer.SetLineBreakEscaping(c.escapeLineBreaks);
    writer.StartElement("t").WriteTextOrCDATA(c.text).Finish(true);
    EXPECT_EQ(out.text, "<t>" + std::string(c.written) + "</t>") << c.text;
  }
}

TEST(XMLWriter, WriteTextOrCDATATakesOwnedAndLocal8BitText) {
  DocumentText out;
  XMLWriter writer(out, XMLLayout::Compact);
  writer.StartElement("t").WriteTextOrCDATA(AutoUString<UTF8>(UTF8Ref("a&b"))).EndElement();
  writer.StartElement("t").WriteTextOrCDATA(std::string("caf\xe9 <\x80>")).EndElement();  // windows-1252
  writer.StartElement("t").WriteTextOrCDATA(std::string("caf\xe9")).Finish(true);
  EXPECT_EQ(out.text,
            "<t><![CDATA[a&b]]></t><t><![CDATA[caf\xc3\xa9 <\xe2\x82\xac>]]></t><t>caf\xc3\xa9</t>");
}

TEST(XMLWriter, WriteBool) {
  DocumentText out;
  XMLWriter writer(out, XMLLayout::Compact);
  writer.StartElement("a").WriteBool(true).EndElement().StartElement("b").WriteBool(false).Finish(true);
  EXPECT_EQ(out.text, "<a>true</a><b>false</b>");
}

TEST(XMLWriter, CDATAWithTheClosingSequenceIsSplit) {
  struct Case {
    std::string_view text, written;
  } cases[] = {
      {"a]]>b", "<![CDATA[a]]]]><![CDATA[>b]]>"},
      {"]]>", "<![CDATA[]]]]><![CDATA[>]]>"},
      {"]]]>", "<![CDATA[]]]]]><![CDATA[>]]>"},
      {"x]]>]]>", "<![CDATA[x]]]]><![CDATA[>]]]]><![CDATA[>]]>"},
      {"] ]> ]]", "<![CDATA[] ]> ]]]]>"},
  };
  for (const auto& c : cases) {
    DocumentText out;
    XMLWriter(out, XMLLayout::Compact).WriteCDATA(c.text);
    EXPECT_EQ(out.text, c.written) << c.text;
    // Each section's content runs to the first "]]>"; joined they give the text back.
    std::string content;
    for (std::size_t at = 0; (at = out.text.find("<![CDATA[", at)) != std::string::npos;) {
      at += 9;
      const std::size_t close = out.text.find("]]>", at);
      content += out.text.substr(at, close - at);
      at = close + 3;
    }
    EXPECT_EQ(content, c.text);
  }
}

TEST(XMLWriter, CharactersXMLForbidsBecomeReplacementCharacters) {
  const std::string R = "\xef\xbf\xbd";
  struct Case {
    std::string_view text;
    std::string written;
  } cases[] = {
      {std::string_view("a\0b", 3), "a" + R + "b"},
      {"\x01\x08\x0b\x0c\x1f", R + R + R + R + R},
      {"\t\n\r\x7f", "\t\n\r\x7f"},
      {"x\xef\xbf\xbey\xef\xbf\xbfz", "x" + R + "y" + R + "z"},                 // U+FFFE, U+FFFF
      {"\xed\xa0\x80", R + R + R},                                               // an encoded surrogate
      {"\xc3", R},                                                               // cut short
      {"\xe2\x82", R},                                                           // cut short, one stretch
      {"\xc3(", R + "("},                                                        // the next byte is kept
      {"\xc0\xaf", R + R},                                                       // overlong
      {"\xff\x80", R + R},                                                       // never a lead byte, stray trail
      {"\xf4\x90\x80\x80", R + R + R + R},                                       // above U+10FFFF
      {"\xef\xbf\xbd \xf0\x9f\x98\x80 \xe4\xb8\xad", "\xef\xbf\xbd \xf0\x9f\x98\x80 \xe4\xb8\xad"},  // kept
  };
  for (const auto& c : cases) {
    DocumentText text;
    XMLWriter(text, XMLLayout::Compact).StartElement("e").WriteText(c.text).Finish(true);
    EXPECT_EQ(text.text, "<e>" + c.written + "</e>") << c.text;

    DocumentText cdata;
    XMLWriter(cdata, XMLLayout::Compact).WriteCDATA(c.text);
    EXPECT_EQ(cdata.text, "<![CDATA[" + c.written + "]]>") << c.text;

    DocumentText attribute;
    XMLWriter(attribute, XMLLayout::Compact).StartElement("e").WriteAttribute("a", c.text).Finish(true);
    EXPECT_EQ(attribute.text, "<e a=\"" + c.written + "\"></e>") << c.text;
  }
}

TEST(XMLWriter, NoInputMakesItWriteAForbiddenCharacter) {
  // Every one- and two-byte input, and every three-byte input from a set of
  // interesting bytes, in each place the writer puts text.
  std::vector<std::string> inputs;
  for (int a = 0; a < 256; ++a) {
    inputs.emplace_back(1, static_cast<char>(a));
    for (int b = 0; b < 256; ++b) inputs.push_back({static_cast<char>(a), static_cast<char>(b)});
  }
  const unsigned char interesting[] = {0x00, 0x01, 0x09, 0x1f, 0x3e, 0x5d, 0x7f, 0x80, 0x9f, 0xa0, 0xbe,
                                       0xbf, 0xc2, 0xdf, 0xe0, 0xed, 0xef, 0xf0, 0xf4, 0xf5, 0xff};
  for (const unsigned char a : interesting)
    for (const unsigned char b : interesting)
      for (const unsigned char c : interesting)
        inputs.push_back({static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)});

  int failures = 0;
  for (const std::string& input : inputs) {
    DocumentText out;
    XMLWriter writer(out, XMLLayout::Indented);
    writer.StartDocument().StartElement(UTF8Ref(input)).WriteAttribute(UTF8Ref(input), UTF8Ref(input));
    writer.WriteText(input).WriteCDATA(input).WriteTextOrCDATA(UTF8Ref(input)).Finish();
    if (!HoldsOnlyXMLCharacters(out.text) && ++failures <= 5) ADD_FAILURE() << "input bytes: " << input;
  }
  EXPECT_EQ(failures, 0);
}

TEST(XMLWriter, AValidatingParserReadsAwkwardContentBack) {
  const XMLLibraryToken library = StartXMLLibrary();
  DocumentText out;
  XMLWriter writer(out, XMLLayout::Indented);
  writer.SetLineBreakEscaping(true);
  writer.StartDocument().StartElement("root").WriteAttribute("v", UTF8Ref("q\"<&>'\r\n\x02"));
  writer.StartElement("cdata").WriteCDATA("x]]>y<z]]").EndElement();
  writer.StartElement("text").WriteText("1\r\n2 a]]>b \x01\xef\xbf\xbe\xed\xa0\x80").EndElement();
  writer.StartElement("choice").WriteTextOrCDATA(std::string("a<b \x80")).Finish();

  const auto root = ParseXMLDocument(ConstData(std::string_view(out.text)));
  ASSERT_NE(root, nullptr);
  const std::string R = "\xef\xbf\xbd";
  EXPECT_EQ(root->GetAttribute("v").ToStdString(), "q\"<&>'\r\n" + R);
  EXPECT_EQ(root->GetChild("cdata").GetText().ToStdString(), "x]]>y<z]]");
  EXPECT_EQ(root->GetChild("text").GetText().ToStdString(), "1\r\n2 a]]>b " + R + R + R + R + R);
  EXPECT_EQ(root->GetChild("choice").GetText().ToStdString(), "a<b \xe2\x82\xac");
}

}  // namespace
