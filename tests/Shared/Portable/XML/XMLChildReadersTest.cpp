#include "Shared/Portable/XML/XMLChildReaders.h"

#include "Shared/Portable/Binary/OptionalText.h"
#include "Shared/Portable/XML/XMLTreeParserPL.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class XMLChildReadersTest : public ::testing::Test {
protected:
  void SetUp() override {
    parser_.Parse(ConstData(std::string_view("<Computer>"
                                             "<Name>first</Name><Name>second</Name>"
                                             "<Hidden>false</Hidden><Locked>0</Locked><Active></Active>"
                                             "<Empty></Empty><name>lower</name>"
                                             "</Computer>")));
    ASSERT_NE(parser_.GetRoot(), nullptr);
  }
  XMLElementPL& Root() { return *parser_.GetRoot(); }

  XMLTreeParserPL parser_;
};

TEST_F(XMLChildReadersTest, ReadChildTextTakesTheLastChildOfExactlyThatNameAndKeepsTheTextWithoutOne) {
  AutoUString<UTF8> text{UTF8Ref("kept")};
  ReadChildText(Root(), UTF8Ref("NAME"), text);
  EXPECT_EQ(text.View(), "kept");
  ReadChildText(Root(), UTF8Ref("Name"), text);
  EXPECT_EQ(text.View(), "second");
  ReadChildText(Root(), UTF8Ref("name"), text);
  EXPECT_EQ(text.View(), "lower");
  ReadChildText(Root(), UTF8Ref("Empty"), text);
  EXPECT_EQ(text.View(), "");
}

TEST_F(XMLChildReadersTest, ReadChildBoolIsFalseOnlyForZeroAndFalse) {
  const struct {
    const char* name;
    bool before;
    bool after;
  } cases[] = {
      {"Hidden", true, false}, {"Locked", true, false}, {"Active", false, true},
      {"Name", false, true},   {"Missing", true, true}, {"Missing", false, false},
  };
  for (const auto& c : cases) {
    bool flag = c.before;
    ReadChildBool(Root(), UTF8Ref(std::string_view(c.name)), flag);
    EXPECT_EQ(flag, c.after) << c.name << " from " << c.before;
  }
}

TEST_F(XMLChildReadersTest, ReadOptionalChildTextTellsAMissingChildFromAnEmptyOne) {
  OptionalText text;
  text.Assign(ConstData(std::string_view("held")));
  ReadOptionalChildText(Root(), UTF8Ref("Missing"), text);
  EXPECT_FALSE(text.IsPresent());

  ReadOptionalChildText(Root(), UTF8Ref("Name"), text);
  ASSERT_TRUE(text.IsPresent());
  EXPECT_EQ(text.Text().View(), "second");

  ReadOptionalChildText(Root(), UTF8Ref("Empty"), text);
  EXPECT_TRUE(text.IsPresent());
  EXPECT_EQ(text.Text().View(), "");
}

}  // namespace
