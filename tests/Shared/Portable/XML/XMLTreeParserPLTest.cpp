#include "Shared/Portable/XML/XMLTreeParserPL.h"

#include "Shared/Portable/XML/XMLNestingDepth.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

void Parse(XMLTreeParserPL& parser, std::string_view text) { parser.Parse(ConstData(text)); }

const XMLElementPL& ChildAt(XMLElementPL& element, std::size_t index) {
  return *std::next(element.GetChildren().begin(), static_cast<std::ptrdiff_t>(index));
}

// The element's name, attributes and text, then its children in brackets.
std::string Shape(XMLElementPL& element) {
  std::string shape = element.GetName().ToStdString();
  for (const XMLAttributePair& a : element.GetAttributes()) shape += " " + a.first.ToStdString() + "=" + a.second.ToStdString();
  if (!element.GetText().Empty()) shape += " '" + element.GetText().ToStdString() + "'";
  for (const XMLElementPL& child : element.GetChildren()) shape += " (" + Shape(const_cast<XMLElementPL&>(child)) + ")";
  return shape;
}

TEST(XMLTreeParserPLTest, ReadsAGatherMapFile) {
  XMLTreeParserPL parser;
  Parse(parser,
        "<?xml version=\"1.0\"?>\r\n"
        "<URLtoID NextID=\"3\">\r\n"
        "\t<UrlToIdPair ID=\"1\">http://sites.example/a?b=1&amp;c=&#xc3;&#xa9;</UrlToIdPair>\r\n"
        "\t<UrlToIdPair ID=\"2\">http://sites.example/b</UrlToIdPair>\r\n"
        "</URLtoID>\r\n");
  ASSERT_NE(parser.GetRoot(), nullptr);
  EXPECT_FALSE(parser.HasOpenElements());
  EXPECT_EQ(Shape(*parser.GetRoot()),
            "URLtoID NextID=3 '\r\n\t\r\n\t\r\n'"
            " (UrlToIdPair ID=1 'http://sites.example/a?b=1&c=\xC3\xA9')"
            " (UrlToIdPair ID=2 'http://sites.example/b')");
}

TEST(XMLTreeParserPLTest, AttributesMatchIgnoringCaseFirstOneWins) {
  XMLTreeParserPL parser;
  Parse(parser, "<a Name='first' NAME='second'></a>");
  ASSERT_NE(parser.GetRoot(), nullptr);
  XMLElementPL& root = *parser.GetRoot();
  EXPECT_EQ(root.GetAttributes().size(), 2u);
  EXPECT_EQ(root.GetAttribute(UTF8Ref("name")).View(), "first");
  EXPECT_TRUE(root.HasAttribute(UTF8Ref("nAmE")));
  EXPECT_FALSE(root.HasAttribute(UTF8Ref("nam")));
  EXPECT_EQ(root.GetAttribute(UTF8Ref("missing")).begin, nullptr);
  EXPECT_TRUE(root.GetAttribute(UTF8Ref("missing")).Empty());
}

TEST(XMLTreeParserPLTest, TheCallerSeesUnclosedAndMissingRoots) {
  XMLTreeParserPL unclosed;
  Parse(unclosed, "<a><b></b>");
  ASSERT_NE(unclosed.GetRoot(), nullptr);
  EXPECT_TRUE(unclosed.HasOpenElements());

  XMLTreeParserPL noTag;
  Parse(noTag, "just text, no tag");
  EXPECT_EQ(noTag.GetRoot(), nullptr);
  EXPECT_FALSE(noTag.HasOpenElements());

  XMLTreeParserPL declarationOnly;
  Parse(declarationOnly, "<?xml version='1.0'?><!-- no element -->");
  EXPECT_EQ(declarationOnly.GetRoot(), nullptr);
}

TEST(XMLTreeParserPLTest, ASecondDocumentIsRebuiltInPlace) {
  XMLTreeParserPL parser;
  Parse(parser, "<r v='1'>x<a><p></p><q></q></a><b></b><c></c></r>");
  XMLElementPL* root = parser.GetRoot();
  const XMLElementPL* firstChild = &ChildAt(*root, 0);
  Parse(parser, "<s w='2'><n>y</n><o></o></s>");
  ASSERT_EQ(parser.GetRoot(), root);
  EXPECT_EQ(&ChildAt(*root, 0), firstChild);
  // Children the new document did not reuse are gone, at every level.
  EXPECT_EQ(Shape(*root), "s w=2 (n 'y') (o)");
  // A larger document grows the tree again.
  Parse(parser, "<t><n></n><o></o><p><z></z></p></t>");
  EXPECT_EQ(Shape(*root), "t (n) (o) (p (z))");
}

TEST(XMLTreeParserPLTest, CopiesAreDeepAndHoldOnlyLiveChildren) {
  XMLTreeParserPL parser;
  Parse(parser, "<r><a>1</a><b>2</b><c>3</c></r>");
  Parse(parser, "<r><a>4</a></r>");  // b and c are left over until read
  XMLElementPL copy = *parser.GetRoot();
  EXPECT_EQ(Shape(copy), "r (a '4')");
  Parse(parser, "<r><a>5</a></r>");
  EXPECT_EQ(Shape(copy), "r (a '4')");
  EXPECT_EQ(Shape(*parser.GetRoot()), "r (a '5')");
}

TEST(XMLTreeParserPLTest, NestingIsCapped) {
  std::string deep;
  for (std::size_t i = 0; i < MaxXMLNestingDepth; ++i) deep += "<e>";
  XMLTreeParserPL atCap;
  EXPECT_NO_THROW(Parse(atCap, deep));
  XMLTreeParserPL beyond;
  EXPECT_THROW(Parse(beyond, deep + "<e>"), XMLNestingTooDeep);

  std::string million;
  for (int i = 0; i < 1000000; ++i) million += "<e>";
  XMLTreeParserPL hostile;
  EXPECT_THROW(Parse(hostile, million), XMLNestingTooDeep);
}

TEST(XMLTreeParserPLTest, AVeryDeepTreeIsDestroyedWithoutDeepRecursion) {
  auto root = std::make_unique<XMLElementPL>(UTF8Ref("e"), XMLAttributePointers{});
  XMLElementPL* innermost = root.get();
  for (int i = 0; i < 1000000; ++i) innermost = &innermost->AddChild(UTF8Ref("e"), {});
  root.reset();
  SUCCEED();
}

}  // namespace
