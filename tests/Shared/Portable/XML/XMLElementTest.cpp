#include "Shared/Portable/XML/XMLElement.h"

#include <gtest/gtest.h>

#include <string>

namespace {

XMLAttributeMap Attributes(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  XMLAttributeMap map;
  for (const auto& [name, value] : pairs)
    map.emplace(SharedUString(AutoUString<UTF8>(UTF8Ref(std::string_view(name)))),
                SharedUString(AutoUString<UTF8>(UTF8Ref(std::string_view(value)))));
  return map;
}

XMLElement WithText(const char* name, std::string_view text) {
  XMLElement element(UTF8Ref(std::string_view(name)), {});
  element.AppendText(UTF8Ref(text));
  return element;
}

TEST(XMLElementTest, TextReadsAsBoolFalseOnlyForZeroAndFalse) {
  const struct {
    std::string_view text;
    bool expected;
  } cases[] = {
      {"", true}, {"1", true}, {"true", true}, {"False", true}, {"FALSE", true},
      {"no", true}, {" 0", true}, {"false ", true}, {"0", false}, {"false", false},
  };
  for (const auto& c : cases) EXPECT_EQ(WithText("e", c.text).GetTextAsBool(), c.expected) << '"' << c.text << '"';
}

TEST(XMLElementTest, TextAccumulatesAndCopies) {
  XMLElement element(UTF8Ref("e"), {});
  EXPECT_EQ(element.GetText().begin, nullptr);
  EXPECT_EQ(element.GetText().end, nullptr);
  element.AppendText(UTF8Ref("ab"));
  element.AppendText(UTF8Ref(""));
  element.AppendText(UTF8Ref("c\xC3\xA9"));
  EXPECT_EQ(element.GetText().View(), "abc\xC3\xA9");
  EXPECT_EQ(element.GetTextCopy().View(), "abc\xC3\xA9");
  AutoUString<UTF8> target(UTF8Ref("old"));
  element.GetTextCopy(target);
  EXPECT_EQ(target.View(), "abc\xC3\xA9");
}

TEST(XMLElementTest, AttributesMatchByteForByte) {
  const XMLElement element(UTF8Ref("e"), Attributes({{"x", "1"}, {"", "empty"}, {"xy", "2"}}));
  EXPECT_EQ(element.GetAttribute(UTF8Ref("x")).View(), "1");
  EXPECT_EQ(element.GetAttribute("xy").View(), "2");
  EXPECT_EQ(element.GetAttribute(static_cast<const char*>(nullptr)).View(), "empty");
  EXPECT_TRUE(element.HasAttribute("x"));
  EXPECT_FALSE(element.HasAttribute("X"));
  EXPECT_FALSE(element.HasAttribute(UTF8Ref("x ")));
  EXPECT_THROW(element.GetAttribute("X"), NoSuchAttribute);
  EXPECT_THROW(element.GetAttribute(UTF8Ref("y")), NoSuchAttribute);

  AutoUString<UTF8> target;
  element.GetAttributeCopy(UTF8Ref("xy"), target);
  EXPECT_EQ(target.View(), "2");
  EXPECT_THROW(element.GetAttributeCopy(UTF8Ref("z"), target), NoSuchAttribute);
  EXPECT_EQ(target.View(), "2");
}

TEST(XMLElementTest, ChildrenAreFoundInDocumentOrderByExactName) {
  XMLElement root(UTF8Ref("a"), {});
  root.AddChild(WithText("b", "t"));
  root.AddChild(WithText("B", "upper"));
  root.AddChild(WithText("b", "u"));
  ASSERT_EQ(root.GetChildren().size(), 3u);
  EXPECT_EQ(root.GetChild(UTF8Ref("b")).GetText().View(), "t");
  EXPECT_EQ(root.GetChild(UTF8Ref("B")).GetText().View(), "upper");
  EXPECT_TRUE(root.HasChild(UTF8Ref("b")));
  EXPECT_FALSE(root.HasChild(UTF8Ref("c")));
  EXPECT_THROW(root.GetChild(UTF8Ref("c")), NoSuchChildElement);
}

TEST(XMLElementTest, CopiesAreDeepAndIndependent) {
  XMLElement root(UTF8Ref("a"), Attributes({{"x", "1"}}));
  XMLElement* child = root.AddChild(WithText("b", "t"));
  child->AddChild(WithText("c", "deep"));
  XMLElement copy = root;
  root.AppendText(UTF8Ref("changed"));
  EXPECT_TRUE(copy.GetText().Empty());
  EXPECT_EQ(copy.GetAttribute("x").View(), "1");
  EXPECT_EQ(copy.GetChild(UTF8Ref("b")).GetChild(UTF8Ref("c")).GetText().View(), "deep");
}

TEST(XMLElementTest, AVeryDeepTreeIsDestroyedWithoutDeepRecursion) {
  // A recursive destructor would overflow the stack at this depth.
  auto root = std::make_unique<XMLElement>(UTF8Ref("a"), XMLAttributeMap{});
  XMLElement* innermost = root.get();
  const XMLElement empty(UTF8Ref("a"), {});
  for (int i = 0; i < 1000000; ++i) innermost = innermost->AddChild(empty);
  innermost->AppendText(UTF8Ref("bottom"));
  root.reset();
  SUCCEED();
}

}  // namespace
