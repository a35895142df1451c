#include "Shared/Portable/XML/XMLTreeParser.h"

#include "Shared/Portable/XML/XMLNestingDepth.h"

#include <gtest/gtest.h>

namespace {

TEST(XMLTreeParserTest, EventsBuildTheTree) {
  XMLTreeParser parser;
  EXPECT_FALSE(parser.HasRoot());
  parser.Text(UTF8Ref("before the root"));
  parser.EndElement();  // nothing open: ignored
  parser.StartElement(UTF8Ref("a"), {});
  parser.Text(UTF8Ref("\n\t"));
  parser.StartElement(UTF8Ref("b"), {});
  parser.Text(UTF8Ref("t"));
  parser.Text(UTF8Ref("2"));
  parser.EndElement();
  parser.Text(UTF8Ref("\n"));
  parser.StartElement(UTF8Ref("c"), {});
  parser.EndElement();
  parser.EndElement();
  parser.Text(UTF8Ref("after the root"));

  std::unique_ptr<XMLElement> root = parser.TakeRoot();
  ASSERT_TRUE(root);
  EXPECT_FALSE(parser.HasRoot());
  EXPECT_EQ(root->GetName().View(), "a");
  EXPECT_EQ(root->GetText().View(), "\n\t\n");
  ASSERT_EQ(root->GetChildren().size(), 2u);
  EXPECT_EQ(root->GetChildren()[0].GetText().View(), "t2");
  EXPECT_EQ(root->GetChildren()[1].GetName().View(), "c");
  EXPECT_FALSE(parser.TakeRoot());
}

TEST(XMLTreeParserTest, ALaterTopLevelElementReplacesTheRoot) {
  XMLTreeParser parser;
  parser.StartElement(UTF8Ref("first"), {});
  parser.EndElement();
  parser.StartElement(UTF8Ref("second"), {});
  parser.EndElement();
  EXPECT_EQ(parser.TakeRoot()->GetName().View(), "second");
}

TEST(XMLTreeParserTest, NestingIsCapped) {
  XMLTreeParser parser;
  for (std::size_t depth = 1; depth <= MaxXMLNestingDepth; ++depth) parser.StartElement(UTF8Ref("e"), {});
  EXPECT_THROW(parser.StartElement(UTF8Ref("e"), {}), XMLNestingTooDeep);
  // Closing one level makes room again.
  parser.EndElement();
  EXPECT_NO_THROW(parser.StartElement(UTF8Ref("e"), {}));
}

}  // namespace
