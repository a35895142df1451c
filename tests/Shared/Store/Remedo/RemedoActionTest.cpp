#include "Shared/Store/Remedo/RemedoAction.h"

#include "Shared/Portable/Text/UStringReceiver.h"
#include "Shared/Portable/XML/RapidXMLReader.h"
#include "Shared/Portable/XML/XMLElement.h"
#include "Shared/Portable/XML/XMLLayout.h"
#include "Shared/Portable/XML/XMLWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

RemedoAction Read(const std::string& xml) {
  const std::unique_ptr<XMLElement> element = ParseXMLDocumentRapid(UTF8Ref(xml));
  RemedoAction action;
  ReadRemedoAction(*element, action);
  return action;
}

std::string Write(const RemedoAction& action) {
  AutoUString<UTF8> text;
  UStringReceiver<AutoUString<UTF8>> receiver(text);
  XMLWriter writer(receiver, XMLLayout::Compact);
  writer.StartDocument(true).StartElement("Action");
  WriteRemedoAction(writer, action);
  writer.Finish(true);
  return text.ToStdString();
}

TEST(RemedoAction, ReadsEveryPartOfTheElement) {
  const RemedoAction action = Read(
      "<Action ID=\"Action1\">"
      "<Description><PreLink>Click </PreLink><Link>here</Link></Description>"
      "<Description><Link>there</Link><PostLink> now</PostLink></Description>"
      "<ActionScript MIMEType=\"application/x-sh\">first</ActionScript>"
      "<ActionScript>second &amp; last</ActionScript>"
      "<SuccessCriteria Option=\"CustomRelevance\"></SuccessCriteria>"
      "<SuccessCriteriaLocked>true</SuccessCriteriaLocked>"
      "</Action>");
  EXPECT_EQ(action.ID.View(), "Action1");
  EXPECT_EQ(action.PreLink.View(), "Click ");
  EXPECT_EQ(action.Link.View(), "there");
  EXPECT_EQ(action.PostLink.View(), " now");
  EXPECT_EQ(action.Script.MIMEType.View(), "application/x-Remedo-Windows-Shell");
  EXPECT_EQ(action.Script.Script.View(), "second & last");
  ASSERT_TRUE(action.SuccessCriteria);
  EXPECT_EQ(action.SuccessCriteria->Choice, SuccessCriteria::CustomRelevance);
  EXPECT_TRUE(action.SuccessCriteria->Relevance.Empty());
  EXPECT_TRUE(action.SuccessCriteria->Locked);
  EXPECT_FALSE(action.Settings);
}

TEST(RemedoAction, ReadsTheSuccessCriteriaOptions) {
  struct Case {
    const char* children;
    bool present;
    SuccessCriteria::Option option;
    const char* relevance;
    bool locked;
  };
  const Case cases[] = {
      {"<SuccessCriteria/>", true, SuccessCriteria::RunToCompletion, "", false},
      {"<SuccessCriteria Option=\"OriginalRelevance\">x</SuccessCriteria>", true, SuccessCriteria::OriginalRelevance,
       "", false},
      {"<SuccessCriteria Option=\"runtocompletion\"/>", true, SuccessCriteria::OriginalRelevance, "", false},
      {"<SuccessCriteria Option=\"CustomRelevance\">not exists file \"a\"</SuccessCriteria>"
       "<SuccessCriteriaLocked>false</SuccessCriteriaLocked>",
       true, SuccessCriteria::CustomRelevance, "not exists file \"a\"", false},
      {"<SuccessCriteria Option=\"CustomRelevance\">a</SuccessCriteria><SuccessCriteria>b</SuccessCriteria>", true,
       SuccessCriteria::CustomRelevance, "b", false},
      {"<SuccessCriteriaLocked>true</SuccessCriteriaLocked>", false, SuccessCriteria::RunToCompletion, "", false},
  };
  for (const Case& c : cases) {
    const RemedoAction action = Read(std::string("<Action ID=\"a\">") + c.children + "</Action>");
    ASSERT_EQ(action.SuccessCriteria.has_value(), c.present) << c.children;
    if (!c.present) continue;
    EXPECT_EQ(action.SuccessCriteria->Choice, c.option) << c.children;
    EXPECT_EQ(action.SuccessCriteria->Relevance.View(), c.relevance) << c.children;
    EXPECT_EQ(action.SuccessCriteria->Locked, c.locked) << c.children;
  }
}

TEST(RemedoAction, RequiresItsID) {
  EXPECT_THROW(Read("<Action><ActionScript>x</ActionScript></Action>"), NoSuchAttribute);
  EXPECT_THROW(Read("<Action id=\"lower\"/>"), NoSuchAttribute);
}

TEST(RemedoAction, WritesItsElementInOrder) {
  RemedoAction action;
  action.ID.Assign(UTF8Ref("Action1"));
  action.PreLink.Assign(UTF8Ref("Run "));
  action.Script = MakeActionScript("application/x-sh", "echo a<b");
  EXPECT_EQ(Write(action),
            "<?xml version=\"1.0\"?><Action ID=\"Action1\"><Description><PreLink>Run </PreLink><Link></Link>"
            "<PostLink></PostLink></Description><ActionScript MIMEType=\"application/x-sh\"><![CDATA[echo a<b]]>"
            "</ActionScript></Action>");

  action.SuccessCriteria = MakeOriginalRelevanceCriteria();
  action.SuccessCriteria->Locked = true;
  EXPECT_NE(Write(action).find("</ActionScript><SuccessCriteria Option=\"OriginalRelevance\"></SuccessCriteria>"
                               "<SuccessCriteriaLocked>true</SuccessCriteriaLocked></Action>"),
            std::string::npos);
}

TEST(RemedoAction, RoundTripsThroughItsElement) {
  RemedoAction action;
  action.ID.Assign(UTF8Ref("2"));
  action.PreLink.Assign(UTF8Ref("a & b"));
  action.Link.Assign(UTF8Ref("<link>"));
  action.PostLink.Assign(UTF8Ref(" \xC3\xA9"));
  action.Script = MakeActionScript("text/x-uri", "http://example.invalid/?a=1&b=2");
  RemedoAction plain = Read(Write(action));
  EXPECT_EQ(plain.ID.View(), "2");
  EXPECT_EQ(plain.PreLink.View(), "a & b");
  EXPECT_EQ(plain.Link.View(), "<link>");
  EXPECT_EQ(plain.PostLink.View(), " \xC3\xA9");
  EXPECT_EQ(plain.Script.MIMEType.View(), "text/x-uri");
  EXPECT_EQ(plain.Script.Script.View(), "http://example.invalid/?a=1&b=2");
  EXPECT_FALSE(plain.SuccessCriteria);
  EXPECT_FALSE(plain.Settings);

  action.SuccessCriteria.emplace();
  action.SuccessCriteria->Choice = SuccessCriteria::CustomRelevance;
  action.SuccessCriteria->Relevance.Assign(UTF8Ref("x < 3"));
  action.SuccessCriteria->Locked = true;
  const RemedoAction withCriteria = Read(Write(action));
  ASSERT_TRUE(withCriteria.SuccessCriteria);
  EXPECT_TRUE(withCriteria.SuccessCriteria->Equals(*action.SuccessCriteria));
}

TEST(RemedoAction, KeepsItsSettingsAndTheirLocks) {
  const std::string xml =
      "<Action ID=\"a\"><Settings><PreActionShowUI>true</PreActionShowUI>"
      "<HasRunningMessage>false</HasRunningMessage>"
      "<RunningMessage><Text>Wait &amp; see</Text></RunningMessage></Settings>"
      "<SettingsLocks><ActionUITitle>true</ActionUITitle></SettingsLocks></Action>";
  const RemedoAction action = Read(xml);
  ASSERT_TRUE(action.Settings);
  ASSERT_EQ(action.Settings->SettingsElements().size(), 1u);
  ASSERT_EQ(action.Settings->LockElements().size(), 1u);
  const std::string written = Write(action);
  EXPECT_NE(written.find("<Settings><PreActionShowUI>true</PreActionShowUI><HasRunningMessage>false"
                         "</HasRunningMessage><RunningMessage><Text><![CDATA[Wait & see]]></Text></RunningMessage>"
                         "</Settings><SettingsLocks><ActionUITitle>true</ActionUITitle></SettingsLocks></Action>"),
            std::string::npos)
      << written;

  // Locks without a settings element are not settings.
  EXPECT_FALSE(Read("<Action ID=\"a\"><SettingsLocks/></Action>").Settings);
}

TEST(RemedoAction, DescriptionLinkAndDefaultCriteria) {
  RemedoAction action;
  action.ID.Assign(UTF8Ref("Action7"));
  EXPECT_FALSE(action.IsURLAction());
  EXPECT_EQ(action.GetDescriptionLink().View(), "cid:Action7");
  action.Script = MakeActionScript("TEXT/X-URI", "http://a.invalid/");
  EXPECT_EQ(action.GetDescriptionLink().View(), "cid:Action7");
  action.Script.MIMEType.Assign(UTF8Ref("text/x-uri"));
  EXPECT_EQ(action.GetDescriptionLink().View(), "http://a.invalid/");

  EXPECT_EQ(action.GetSuccessCriteriaOrDefault(false).Choice, SuccessCriteria::RunToCompletion);
  EXPECT_EQ(action.GetSuccessCriteriaOrDefault(true).Choice, SuccessCriteria::OriginalRelevance);
  action.SuccessCriteria = MakeRunToCompletionCriteria();
  action.SuccessCriteria->Locked = true;
  const SuccessCriteria own = action.GetSuccessCriteriaOrDefault(true);
  EXPECT_EQ(own.Choice, SuccessCriteria::RunToCompletion);
  EXPECT_TRUE(own.Locked);
}

}  // namespace
