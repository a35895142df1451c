#include "Shared/Portable/XML/SimpleXMLParserPL.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes every event as one line.
class RecordingParser : public SimpleXMLParserPL {
public:
  void StartElement(UTF8Ref name, const XMLAttributePointers& attributes) override {
    events.push_back("start " + Tag(name, attributes));
  }
  void EndElement(UTF8Ref name) override { events.push_back("end " + name.ToStdString()); }
  void Text(UTF8Ref text) override { events.push_back("text " + text.ToStdString()); }
  void ProcessingInstruction(UTF8Ref name, const XMLAttributePointers& attributes) override {
    events.push_back("pi " + Tag(name, attributes));
  }

  std::vector<std::string> events;

private:
  static std::string Tag(UTF8Ref name, const XMLAttributePointers& attributes) {
    std::string tag = name.ToStdString();
    for (const XMLAttributePair* a : attributes) tag += " [" + a->first.ToStdString() + "]=[" + a->second.ToStdString() + "]";
    return tag;
  }
};

std::vector<std::string> Events(std::string_view text) {
  RecordingParser parser;
  parser.Parse(ConstData(text));
  return parser.events;
}

using Lines = std::vector<std::string>;

TEST(SimpleXMLParserPLTest, ReadsTheStateMachineCases) {
  const struct {
    std::string_view text;
    Lines expected;
  } cases[] = {
      {"<a x=\"1\" y='2'>t</a>", {"start a [x]=[1] [y]=[2]", "text t", "end a"}},
      // A double quote inside a single-quoted value belongs to the value.
      {"<a x='say \"hi\"' y=\"it's\"></a>", {"start a [x]=[say \"hi\"] [y]=[it's]", "end a"}},
      // Byte references below 256 give the byte itself; others stay as written.
      {"<a>a&lt;b&#x41;&apos;</a>", {"start a", "text a", "text <", "text b", "text A", "text &apos;", "end a"}},
      {"<a>&#65;&#X41;&#x100;&#x;&foo;&gt;&quot;&amp;&#xc3;&#xA9;</a>",
       {"start a", "text &#65;", "text &#X41;", "text &#x100;", "text &#x;", "text &foo;", "text >", "text \"",
        "text &", "text \xC3", "text \xA9", "end a"}},
      {"<a v='&lt;&amp;&#x41;&apos;&#xc3;'></a>", {"start a [v]=[<&A&apos;\xC3]", "end a"}},
      {"<a><![CDATA[x]]y]]></a>", {"start a", "text x]]y", "end a"}},
      {"<a><![CDATA[<b>&amp;]]></a>", {"start a", "text <b>&amp;", "end a"}},
      {"<a>one<!-- a -- b -->two</a>", {"start a", "text one", "text two", "end a"}},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><r></r>",
       {"pi ?xml [version]=[1.0] [encoding]=[UTF-8]", "start r", "end r"}},
      // Spaces and "?" between attributes are skipped; line breaks belong to names.
      {"<a  x='1'   y='2' ?>", {"start a [x]=[1] [y]=[2]"}},
      {"<a\tb='1'>", {"start a\tb='1'"}},
      {"<a>x", {"start a"}},  // text after the last markup waits for more input
      {"</a b>", {"end a b"}},
      // Empty-element tags and dashes in names read as XML has them.
      {"<a><b/><c x='1' /><d-e-f></d-e-f></a>",
       {"start a", "start b", "end b", "start c [x]=[1]", "end c", "start d-e-f", "end d-e-f", "end a"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Events(c.text), c.expected) << c.text;
}

TEST(SimpleXMLParserPLTest, PiecesSplitAnywhereGiveTheSameEvents) {
  const std::string_view documents[] = {
      "<a><b>x</b></a>",
      "<?xml version='1.0'?><r k=\"v&amp;w\">t&lt;u<![CDATA[c]]d]]><!-- n -- m --><e/></r>",
  };
  for (std::string_view text : documents) {
    RecordingParser byByte;
    for (char c : text) byByte.Parse(ConstData(&c, 1));
    EXPECT_EQ(byByte.events, Events(text)) << text;
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
      RecordingParser twoPieces;
      twoPieces.Parse(ConstData(text.substr(0, cut)));
      twoPieces.Parse(ConstData(text.substr(cut)));
      EXPECT_EQ(twoPieces.events, Events(text)) << text << " cut at " << cut;
    }
  }
}

TEST(SimpleXMLParserPLTest, AttributeSlotsAreReusedWithoutLeakingValues) {
  EXPECT_EQ(Events("<a x='1' y='2'><b z='3'></b><c></c></a>"),
            (Lines{"start a [x]=[1] [y]=[2]", "start b [z]=[3]", "end b", "start c", "end c", "end a"}));
}

TEST(SimpleXMLParserPLTest, ABaseParserIgnoresItsEvents) {
  SimpleXMLParserPL parser;
  EXPECT_NO_THROW(parser.Parse(ConstData(std::string_view("<?xml version='1.0'?><a x='1'>t<b></b></a>"))));
}

}  // namespace
