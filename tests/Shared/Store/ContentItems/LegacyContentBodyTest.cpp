#include "Shared/Store/ContentItems/LegacyContentBody.h"

#include "Shared/Store/ActionDescriptionLink.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

UTF8Ref Ref(std::string_view text) { return UTF8Ref(text); }

std::string Include(std::string_view file) { return "<!--#include file=\"" + std::string(file) + "\"-->"; }

TEST(LegacyContentBody, TheMessageLiesBetweenTheSecondAndThirdDirective) {
  struct Case {
    std::string body;
    const char* message;
  };
  const std::vector<Case> cases = {
      {Include("a") + Include("b") + "Line one\nline two" + Include("c") + "rest" + Include("d"), "Line one\nline two"},
      {"lead " + Include("a") + "skipped" + Include("b") + "Message" + Include("c"), "Message"},
      {Include("a") + Include("b") + "no third directive", ""},
      {"plain text", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(MessageTextFromBody(Ref(c.body)).View(), c.message) << c.body;
}

TEST(LegacyContentBody, ActionLinksAreFoundByTheirExactID) {
  const std::string body = "<A href=\"cid:A.1\">" + Include("x") + "Click <A href=\"cid:A.1\">here</A> to run." +
                           Include("y") + "<A href=\"cid:A+1\">" + Include("x") + "Or <A href=\"cid:A+1\">there</A>." +
                           Include("y");
  const ActionDescriptionLink dot = ExtractActionLinkFromBody(Ref(body), Ref("A.1"));
  EXPECT_EQ(dot.PreLink.View(), "Click ");
  EXPECT_EQ(dot.Link.View(), "here");
  EXPECT_EQ(dot.PostLink.View(), " to run.");
  const ActionDescriptionLink plus = ExtractActionLinkFromBody(Ref(body), Ref("A+1"));
  EXPECT_EQ(plus.PreLink.View(), "Or ");
  EXPECT_EQ(plus.Link.View(), "there");

  for (const std::string_view id : {"AX1", "A", "(", ""}) {
    const ActionDescriptionLink none = ExtractActionLinkFromBody(Ref(body), Ref(id));
    EXPECT_TRUE(none.PreLink.Empty() && none.Link.Empty() && none.PostLink.Empty()) << id;
  }
}

TEST(LegacyContentBody, LongBodiesOfAlmostDirectivesFindNothing) {
  std::string body;
  for (int i = 0; i < 100000; ++i) body += "<!--#include file=\"x\"->";
  EXPECT_TRUE(MessageTextFromBody(Ref(body)).Empty());
  const std::string anchored = "<A href=\"cid:A\">" + body + "<A href=\"cid:A\">here</A>";
  EXPECT_TRUE(ExtractActionLinkFromBody(Ref(anchored), Ref("A")).Link.Empty());
}

}  // namespace
