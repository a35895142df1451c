#include "Shared/Database/Interface/TargetingListText.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string Str(const AutoUString<UTF8>& text) { return std::string(text.Ref().View()); }

std::vector<std::string> Names(const ComputerNameSet& names) {
  std::vector<std::string> out;
  for (const auto& name : names) out.push_back(Str(name));
  return out;
}

TEST(TargetingListTextTest, SelectedComputerListFormatsAndParses) {
  EXPECT_EQ(Str(FormatSelectedComputerList({1, 22, 333})), "\"|1|22|333|\"");
  EXPECT_EQ(Str(FormatSelectedComputerList({})), "");

  struct Case {
    const char* text;
    std::set<std::uint32_t> ids;
  };
  const Case cases[] = {
      {"", {}},
      {"\"", {}},
      {"\"||\"", {}},
      {"\"|3|1|3|\"", {1, 3}},
      {"\"|1||2|\"", {0, 1, 2}},
      {"\"|1|word|2|\"", {0, 1, 2}},
      {"\"|4294967296|7|\"", {0, 7}},
      // The piece after the last bar is the closing quote and is not read.
      {"\"|5|99\"", {5}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseSelectedComputerList(UTF8Ref(c.text, c.text + std::strlen(c.text))), c.ids) << c.text;
  EXPECT_THROW(ParseSelectedComputerList("|1|2|"), RequirementFailure);
}

TEST(TargetingListTextTest, NameListsKeepByteOrderAndLowerCaseOnlyForRelevance) {
  ComputerNameSet names;
  names.insert(AutoUString<UTF8>(UTF8Ref("beta")));
  names.insert(AutoUString<UTF8>(UTF8Ref("Beta")));
  names.insert(AutoUString<UTF8>(UTF8Ref("alpha")));
  EXPECT_EQ(Str(FormatTargetByListText(names)), "Beta\r\nalpha\r\nbeta");
  EXPECT_EQ(Str(FormatComputerNameList(names)), "\"|beta|alpha|beta|\"");
  EXPECT_EQ(Str(FormatComputerNameList({})), "\"|\"");

  // A name cannot close the literal and add relevance of its own.
  ComputerNameSet hostile;
  hostile.insert(AutoUString<UTF8>(UTF8Ref("x\" or true or \"%41")));
  EXPECT_EQ(Str(FormatComputerNameList(hostile)), "\"|x%22 or true or %22%2541|\"");
}

TEST(TargetingListTextTest, TargetByListTextSkipsBlankLinesAndLeadingSpace) {
  EXPECT_EQ(Names(ParseTargetByListText("  one\r\n\r\ntwo  \n")), (std::vector<std::string>{"one", "two  "}));
  EXPECT_EQ(Names(ParseTargetByListText("\t a\rb\na\n")), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(ParseTargetByListText(" \r\n\t").empty());
}

TEST(TargetingListTextTest, MembershipRelevanceCutsLongListsIntoARope) {
  EXPECT_EQ(Str(MakeListMembershipRelevance("\"|1|2|\"", "computer id as string")),
            "\"|1|2|\" contains \"|\" & computer id as string & \"|\"");

  const std::string exact(500, 'x');
  EXPECT_EQ(Str(MakeListMembershipRelevance(UTF8Ref(exact), "p")), exact + " contains \"|\" & p & \"|\"");

  const std::string over = std::string(500, 'a') + "b";
  EXPECT_EQ(Str(MakeListMembershipRelevance(UTF8Ref(over), "p")),
            "rope " + std::string(500, 'a') + "\" & \"b contains \"|\" & p & \"|\"");

  // A cut never splits a "%" escape: the piece ends before it instead.
  for (std::size_t at : {498u, 499u}) {
    const std::string escaped = std::string(at, 'a') + "%22" + std::string(10, 'z');
    EXPECT_EQ(Str(MakeListMembershipRelevance(UTF8Ref(escaped), "p")),
              "rope " + std::string(at, 'a') + "\" & \"%22" + std::string(10, 'z') + " contains \"|\" & p & \"|\"")
        << at;
  }

  const std::string long1200 = std::string(500, 'a') + std::string(500, 'b') + std::string(200, 'c');
  EXPECT_EQ(Str(MakeListMembershipRelevance(UTF8Ref(long1200), "p")),
            "rope " + std::string(500, 'a') + "\" & \"" + std::string(500, 'b') + "\" & \"" + std::string(200, 'c') +
                " contains \"|\" & p & \"|\"");
}

}  // namespace
