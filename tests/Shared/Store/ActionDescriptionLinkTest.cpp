#include "Shared/Store/ActionDescriptionLink.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ActionDescriptionLink, SplitsLikeTheGreedyExpression) {
  struct Case {
    std::string text;
    std::string pre, link, post;
  };
  const Case cases[] = {
      {"Click <link>here</link> to deploy.", "Click ", "here", " to deploy."},
      {"<link></link>", "", "", ""},
      {"a<link>b</link>c<link>d</link>e", "a<link>b</link>c", "d", "e"},
      {"a<link>b</link>c</link>d", "a", "b</link>c", "d"},
      {"a<link>b<link>c</link>d", "a<link>b", "c", "d"},
      {"line\r\n<link>x\ny</link>\r\n\xC3\xA9", "line\r\n", "x\ny", "\r\n\xC3\xA9"},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseActionDescriptionLink(UTF8Ref(c.text));
    ASSERT_TRUE(parsed) << c.text;
    EXPECT_EQ(parsed->PreLink.View(), c.pre) << c.text;
    EXPECT_EQ(parsed->Link.View(), c.link) << c.text;
    EXPECT_EQ(parsed->PostLink.View(), c.post) << c.text;
  }
}

TEST(ActionDescriptionLink, GivesNoneWithoutALink) {
  for (const char* text : {"", "no link here", "<link>open only", "</link><link>", "<link</link>", "x</link>"})
    EXPECT_FALSE(ParseActionDescriptionLink(UTF8Ref(std::string_view(text)))) << text;
}

TEST(ActionDescriptionLink, FormatsWhatItParses) {
  ActionDescriptionLink link;
  link.PreLink.Assign(UTF8Ref("Fix {it} "));
  link.Link.Assign(UTF8Ref("now"));
  link.PostLink.Assign(UTF8Ref(" & later"));
  const AutoUString<UTF8> text = FormatActionDescriptionLink(link);
  EXPECT_EQ(text.View(), "Fix {it} <link>now</link> & later");
  const auto parsed = ParseActionDescriptionLink(text);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->PreLink.View(), link.PreLink.View());
  EXPECT_EQ(parsed->Link.View(), link.Link.View());
  EXPECT_EQ(parsed->PostLink.View(), link.PostLink.View());
}

}  // namespace
