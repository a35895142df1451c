#include "Shared/Sites/Descriptions/ContentDescription.h"

#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Text/TextExceptions.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

std::string Text(UTF8Ref ref) { return ref.ToStdString(); }

std::string LinkBlock(const std::string& pre, const std::string& target, const std::string& link,
                      const std::string& post) {
  return "<!-- StartORVRemedoPrelink -->" + pre + "<!-- EndORVRemedoPrelink --><A href=\"" + target +
         "\"><!-- StartORVRemedoLink -->" + link + "<!-- EndORVRemedoLink --></A>\n<!-- StartORVRemedoPostlink -->" +
         post + "<!-- EndORVRemedoPostlink -->";
}

class ContentDescriptionTest : public ::testing::Test {
protected:
  std::unique_ptr<ParsedDescription> Parse(const std::string& bytes, const char* charset = "UTF-8") {
    return ParseRemedoDescription(ConstData(bytes), IANANamedTextEncoding(UTF8Ref(std::string_view(charset))),
                                  directory_.Location());
  }

  TemporaryDirectory directory_;
};

TEST_F(ContentDescriptionTest, MessageAndLinksAreFoundInDocumentOrder) {
  const std::string html = "<html><!-- StartORVRemedoMessage -->first line\nsecond line<!-- EndORVRemedoMessage -->" +
                           LinkBlock("Click ", "cid:Action1", "here", " to fix.") +
                           LinkBlock("Or ", "http://example.test/a", "there", ".") +
                           // No postlink markers after the last complete link: not a link.
                           "<!-- StartORVRemedoPrelink -->broken<!-- EndORVRemedoPrelink --> href=\"x\""
                           "<!-- StartORVRemedoLink -->x<!-- EndORVRemedoLink --></html>";
  const auto parsed = Parse(html);
  ASSERT_NE(parsed, nullptr);
  EXPECT_EQ(Text(parsed->message), "first line\nsecond line");
  ASSERT_EQ(parsed->links.size(), 2u);
  EXPECT_EQ(Text(parsed->links[0].prelink), "Click ");
  EXPECT_EQ(Text(parsed->links[0].target), "cid:Action1");
  EXPECT_EQ(Text(parsed->links[0].linkText), "here");
  EXPECT_EQ(Text(parsed->links[0].postlink), " to fix.");
  EXPECT_EQ(Text(parsed->links[1].target), "http://example.test/a");
}

TEST_F(ContentDescriptionTest, NoMessageMarkersGiveNoResult) {
  EXPECT_EQ(Parse("<html>" + LinkBlock("a", "cid:b", "c", "d") + "</html>"), nullptr);
  EXPECT_EQ(Parse("<!-- StartORVRemedoMessage -->never closed"), nullptr);
}

TEST_F(ContentDescriptionTest, USASCIILabelledBytesAreReadInTheLegacyCodePage) {
  const auto parsed = Parse("<!-- StartORVRemedoMessage -->caf\xE9<!-- EndORVRemedoMessage -->", "US-ASCII");
  ASSERT_NE(parsed, nullptr);
  EXPECT_EQ(Text(parsed->message), "caf\xC3\xA9");
}

TEST_F(ContentDescriptionTest, IncludesAreExpandedFromTheSiteFolderOrTheDescriptionIsNoMessage) {
  std::ofstream(directory_.Join("message.html")) << "<!-- StartORVRemedoMessage -->shared<!-- EndORVRemedoMessage -->";
  const auto parsed = Parse("<html><!--#include file=\"message.html\"--></html>");
  ASSERT_NE(parsed, nullptr);
  EXPECT_EQ(Text(parsed->message), "shared");
  // A refused include makes the whole description fail, as a failed conversion does.
  EXPECT_EQ(
      Parse("<!--#include file=\"../message.html\"--><!-- StartORVRemedoMessage -->m<!-- EndORVRemedoMessage -->"),
      nullptr);
  EXPECT_EQ(Parse("<!-- StartORVRemedoMessage -->m<!-- EndORVRemedoMessage -->", "no-such-charset"), nullptr);
}

TEST(ExtractIncludedSection, TakesTheTextBetweenTheSecondAndThirdDirective) {
  const std::string inc = "<!--#include file=\"a.htm\"-->";
  EXPECT_EQ(ExtractIncludedSection(UTF8Ref("x" + inc + "one" + inc + "two" + inc + "three" + inc)).ToStdString(),
            "two");
  EXPECT_EQ(ExtractIncludedSection(UTF8Ref(inc + "one" + inc + "two")).ToStdString(), "");
}

TEST(ExtractActionLinkParts, MatchesOnlyTheExactContentID) {
  const std::string inc = "<!--#include file=\"link.htm\"-->";
  const auto block = [&](const std::string& id, const std::string& name) {
    return "<A href=\"cid:" + id + "\">" + inc + "Before " + name + " <A href=\"cid:" + id + "\">" + name +
           "</A> after " + name + inc;
  };
  const std::string text = block("Ax1", "wrong") + block("A.1+", "right");
  const LinkParts parts = ExtractActionLinkParts(UTF8Ref(text), UTF8Ref("A.1+"));
  EXPECT_EQ(parts.prelink.ToStdString(), "Before right ");
  EXPECT_EQ(parts.linkText.ToStdString(), "right");
  EXPECT_EQ(parts.postlink.ToStdString(), " after right");
  const LinkParts none = ExtractActionLinkParts(UTF8Ref(text), UTF8Ref("B"));
  EXPECT_TRUE(none.prelink.Empty() && none.linkText.Empty() && none.postlink.Empty());
}

TEST(SplitUnderscoreTriple, SplitsAtTheFirstTwoUnderscores) {
  const struct {
    const char* text;
    const char* parts[3];
  } cases[] = {
      {"Remedo_12_Name", {"Remedo", "12", "Name"}},
      {"a_b_c_d", {"a", "b", "c_d"}},
      {"__", {"", "", ""}},
      {"only_one", {"", "", ""}},
  };
  for (const auto& c : cases) {
    const auto parts = SplitUnderscoreTriple(UTF8Ref(std::string_view(c.text)));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(parts[i].ToStdString(), c.parts[i]) << c.text << " " << i;
  }
}

TEST(FormatEpochDate, WritesTheInstantInUTC) {
  const DateTime evening(Date(31, 12, 2025), TimeOfDay(23, 30, 5), TimeZone(-2 * 3600));
  EXPECT_EQ(std::string(FormatEpochDate(evening).View()), "01 Jan 2026 01:30:05");
  EXPECT_EQ(std::string(FormatEpochDate(DateTime()).View()), "01 Jan 1970 00:00:00");
  EXPECT_THROW(FormatEpochDate(DateTime(Date(1, 1, 10000), TimeOfDay(), TimeZone())), DataOverflow);
}

}  // namespace
