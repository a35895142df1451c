#include "Shared/Store/Baselines/BaselineComponentXML.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Net/URLInfo.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/Text/UStringReceiver.h"
#include "Shared/Portable/XML/FormatError.h"
#include "Shared/Portable/XML/RapidXMLReader.h"
#include "Shared/Portable/XML/XMLElement.h"
#include "Shared/Portable/XML/XMLLayout.h"
#include "Shared/Portable/XML/XMLWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr char InvalidLinkMessage[] =
    "A baseline component cannot be filled in from source because the provided source link is invalid. (The gather "
    "URL of the site of the source, and/or the id of the source, are missing.";

std::vector<BaselineComponent> ReadComponents(const std::string& children) {
  const std::unique_ptr<XMLElement> group =
      ParseXMLDocumentRapid(UTF8Ref("<BaselineComponentGroup>" + children + "</BaselineComponentGroup>"));
  std::vector<BaselineComponent> components;
  ReadBaselineComponents(*group, components);
  return components;
}

BaselineComponent ReadOne(const std::string& element) {
  std::vector<BaselineComponent> components = ReadComponents(element);
  EXPECT_EQ(components.size(), 1u);
  return components.empty() ? BaselineComponent() : components.front();
}

std::string WriteComponent(const BaselineComponent& component) {
  AutoUString<UTF8> text;
  UStringReceiver<AutoUString<UTF8>> receiver(text);
  XMLWriter writer(receiver, XMLLayout::Compact);
  writer.StartDocument(true).StartElement("BaselineComponent");
  WriteBaselineComponent(writer, component);
  writer.Finish(true);
  return text.ToStdString().substr(text.View().find("<BaselineComponent"));
}

BaselineComponent MakeComponent(const char* name, const char* relevance) {
  BaselineComponent component;
  component.Name.Assign(UTF8Ref(name, name + std::char_traits<char>::length(name)));
  component.Relevance.Assign(UTF8Ref(relevance, relevance + std::char_traits<char>::length(relevance)));
  return component;
}

std::string ExceptionMessage(const std::exception& e) { return e.what(); }

TEST(BaselineComponentXML, ReadsTheFullForm) {
  const BaselineComponent component = ReadOne(
      "<BaselineComponent Name=\"Patch 1\" IncludeInRelevance=\"true\" SourceSiteURL=\"http://gather/site\" "
      "SourceID=\"4294967295\" ActionName=\"Action1\">"
      "<Relevance>first</Relevance><Relevance>exists file &quot;a&quot;</Relevance>"
      "<ActionScript MIMEType=\"application/x-sh\">old</ActionScript><ActionScript>new</ActionScript>"
      "<SuccessCriteria Option=\"CustomRelevance\">done</SuccessCriteria>"
      "<Delay>PT1M</Delay><Delay>P1DT2H</Delay>"
      "</BaselineComponent>");
  EXPECT_EQ(component.Name.View(), "Patch 1");
  EXPECT_EQ(component.Relevance.View(), "exists file \"a\"");
  ASSERT_TRUE(component.SourceSiteURL);
  EXPECT_EQ(component.SourceSiteURL->View(), "http://gather/site");
  EXPECT_EQ(component.SourceID, std::optional<std::uint32_t>(4294967295u));
  EXPECT_EQ(component.Delay, std::optional<std::int64_t>((24 + 2) * 3600LL * 1000000));
  ASSERT_TRUE(component.Action);
  EXPECT_EQ(component.Action->ActionName.View(), "Action1");
  EXPECT_EQ(component.Action->Script.MIMEType.View(), ActionScript::DefaultMIMEType);
  EXPECT_EQ(component.Action->Script.Script.View(), "new");
  ASSERT_TRUE(component.Action->SuccessCriteria);
  EXPECT_EQ(component.Action->SuccessCriteria->Choice, SuccessCriteria::CustomRelevance);
  EXPECT_EQ(component.Action->SuccessCriteria->Relevance.View(), "done");
  EXPECT_TRUE(component.IncludeInRelevance);
  EXPECT_FALSE(component.SyncStatus);
  EXPECT_FALSE(component.IsPendingFillFromSource());
}

TEST(BaselineComponentXML, FullFormWithoutActionNameOrCompleteLink) {
  const BaselineComponent component = ReadOne(
      "<BaselineComponent Name=\"n\" IncludeInRelevance=\"false\" SourceID=\"7\">"
      "<ActionScript>ignored</ActionScript><SuccessCriteria Option=\"RunToCompletion\"/>"
      "</BaselineComponent>");
  EXPECT_FALSE(component.Action);
  EXPECT_FALSE(component.SourceID);
  EXPECT_FALSE(component.SourceSiteURL);
  EXPECT_FALSE(component.Delay);
  EXPECT_TRUE(component.Relevance.Empty());
  EXPECT_FALSE(component.IncludeInRelevance);

  const BaselineComponent noCriteria =
      ReadOne("<BaselineComponent Name=\"n\" IncludeInRelevance=\"true\" ActionName=\"A\"><Relevance/></BaselineComponent>");
  ASSERT_TRUE(noCriteria.Action);
  EXPECT_FALSE(noCriteria.Action->SuccessCriteria);
  EXPECT_EQ(noCriteria.Action->Script.MIMEType.View(), ActionScript::DefaultMIMEType);
}

TEST(BaselineComponentXML, IncludeInRelevanceIsTrueOnlyForTheExactWord) {
  const struct {
    const char* value;
    bool expected;
  } cases[] = {{"true", true}, {"TRUE", false}, {"True", false}, {"1", false}, {"", false}, {"false", false}};
  for (const auto& c : cases) {
    const BaselineComponent component =
        ReadOne(std::string("<BaselineComponent Name=\"n\" IncludeInRelevance=\"") + c.value +
                "\"><Relevance>r</Relevance></BaselineComponent>");
    EXPECT_EQ(component.IncludeInRelevance, c.expected) << c.value;
  }
}

TEST(BaselineComponentXML, ReadsTheSourceLinkOnlyForm) {
  const BaselineComponent component = ReadOne(
      "<BaselineComponent IncludeInRelevance=\"false\" SourceSiteURL=\"http://g/s\" SourceID=\"12\" "
      "ActionName=\"Action2\"/>");
  EXPECT_TRUE(component.IsPendingFillFromSource());
  EXPECT_EQ(component.SourceSiteURL->View(), "http://g/s");
  EXPECT_EQ(component.SourceID, std::optional<std::uint32_t>(12));
  ASSERT_TRUE(component.SourceActionName);
  EXPECT_EQ(component.SourceActionName->View(), "Action2");
  EXPECT_FALSE(component.Action);
  EXPECT_TRUE(component.Name.Empty());
  // The attribute read after the form decides.
  EXPECT_FALSE(component.IncludeInRelevance);

  const BaselineComponent withoutAction =
      ReadOne("<BaselineComponent IncludeInRelevance=\"true\" SourceSiteURL=\"u\" SourceID=\"0\"/>");
  EXPECT_FALSE(withoutAction.SourceActionName);
  EXPECT_TRUE(withoutAction.IsPendingFillFromSource());
}

TEST(BaselineComponentXML, RefusesBadComponents) {
  const struct {
    const char* element;
    const char* message;  // null: another failure, checked below
  } linkErrors[] = {
      {"<BaselineComponent/>", InvalidLinkMessage},
      {"<BaselineComponent IncludeInRelevance=\"true\" SourceID=\"1\"/>", InvalidLinkMessage},
      {"<BaselineComponent IncludeInRelevance=\"true\" SourceSiteURL=\"u\"/>", InvalidLinkMessage},
      {"<BaselineComponent Name=\"x\" IncludeInRelevance=\"true\" SourceSiteURL=\"u\" SourceID=\"1\"/>",
       "A baseline component cannot have its name specified if its other contents are not specified."},
  };
  for (const auto& c : linkErrors) {
    try {
      ReadComponents(c.element);
      ADD_FAILURE() << c.element;
    } catch (const BaselineComponent::CreationFromSourceLinkOnlyError& e) {
      EXPECT_EQ(ExceptionMessage(e), c.message);
    }
  }
  EXPECT_EQ(ExceptionMessage(BaselineComponent::CreationFromSourceLinkOnlyError()), InvalidLinkMessage);

  // Required attributes.
  EXPECT_THROW(ReadComponents("<BaselineComponent Name=\"n\"><Relevance/></BaselineComponent>"), NoSuchAttribute);
  EXPECT_THROW(ReadComponents("<BaselineComponent IncludeInRelevance=\"true\"><Relevance/></BaselineComponent>"),
               NoSuchAttribute);
  EXPECT_THROW(ReadComponents("<BaselineComponent SourceSiteURL=\"u\" SourceID=\"1\"/>"), NoSuchAttribute);
  // A bad source ID or URL is a clear error in both forms.
  for (const char* id : {"", "x", "-1", "+1", " 1", "1 "})
    EXPECT_THROW(ReadComponents(std::string("<BaselineComponent IncludeInRelevance=\"true\" SourceSiteURL=\"u\" "
                                            "SourceID=\"") + id + "\"/>"),
                 NotANumeral)
        << id;
  EXPECT_THROW(ReadComponents("<BaselineComponent Name=\"n\" IncludeInRelevance=\"true\" SourceSiteURL=\"u\" "
                              "SourceID=\"4294967296\"><Relevance/></BaselineComponent>"),
               NumeralTooLarge);
  EXPECT_THROW(ReadComponents("<BaselineComponent IncludeInRelevance=\"true\" SourceSiteURL=\"http://h\xC3\xA9/\" "
                              "SourceID=\"1\"/>"),
               URLNonAscii);
  // A component that fails is not appended; those before it are.
  const std::unique_ptr<XMLElement> group = ParseXMLDocumentRapid(
      "<G><BaselineComponent Name=\"a\" IncludeInRelevance=\"true\"><Relevance/></BaselineComponent>"
      "<BaselineComponent Name=\"b\"><Relevance/></BaselineComponent></G>");
  std::vector<BaselineComponent> components;
  EXPECT_THROW(ReadBaselineComponents(*group, components), NoSuchAttribute);
  ASSERT_EQ(components.size(), 1u);
  EXPECT_EQ(components[0].Name.View(), "a");
}

TEST(BaselineComponentXML, WritesAttributesAndChildrenInOrder) {
  BaselineComponent component = MakeComponent("Patch <1>", "a & b");
  component.IncludeInRelevance = false;
  component.SourceSiteURL.emplace(UTF8Ref("http://g/s?a&b"));
  component.SourceID = 4000000000u;
  component.SyncStatus = BaselineSourceActionDeleted;
  component.SourceActionName.emplace(UTF8Ref("never written"));
  component.PendingFillFromSource = 1;
  component.Delay = 0;
  BaselineComponentAction action;
  action.ActionName.Assign(UTF8Ref("Action1"));
  action.Script = MakeActionScript("application/x-sh", "echo");
  SuccessCriteria criteria = MakeOriginalRelevanceCriteria();
  criteria.Locked = true;
  action.SuccessCriteria = criteria;
  component.Action = action;
  EXPECT_EQ(WriteComponent(component),
            "<BaselineComponent Name=\"Patch &lt;1&gt;\" IncludeInRelevance=\"false\" "
            "SourceSiteURL=\"http://g/s?a&amp;b\" SourceID=\"4000000000\" "
            "SyncStatus=\"source remedo differs (source action has been deleted)\" ActionName=\"Action1\">"
            "<ActionScript MIMEType=\"application/x-sh\">echo</ActionScript>"
            "<SuccessCriteria Option=\"OriginalRelevance\"></SuccessCriteria>"
            "<SuccessCriteriaLocked>true</SuccessCriteriaLocked>"
            "<Relevance><![CDATA[a & b]]></Relevance><Delay>PT0S</Delay></BaselineComponent>");

  // Only a complete link is written; a pending component keeps its Relevance
  // element, so it reads back in the full form with an empty name.
  BaselineComponent pending;
  pending.SourceID = 3;
  pending.PendingFillFromSource = 1;
  const std::string written = WriteComponent(pending);
  EXPECT_EQ(written, "<BaselineComponent Name=\"\" IncludeInRelevance=\"true\"><Relevance></Relevance>"
                     "</BaselineComponent>");
  const BaselineComponent readBack = ReadOne(written);
  EXPECT_FALSE(readBack.IsPendingFillFromSource());
  EXPECT_TRUE(readBack.Name.Empty());
}

TEST(BaselineComponentXML, SyncStatusTexts) {
  EXPECT_EQ(BaselineSyncStatusText(0).View(), "synchronized");
  EXPECT_EQ(BaselineSyncStatusText(1).View(), "source remedo differs (source action has been deleted)");
  EXPECT_EQ(BaselineSyncStatusText(2).View(), "source remedo differs");
  EXPECT_EQ(BaselineSyncStatusText(3).View(), "source unavailable");
  EXPECT_THROW(BaselineSyncStatusText(4), RequirementFailure);
}

BaselineComponentCollection TwoGroupsOfTwo() {
  BaselineComponentCollection groups(2);
  groups[0].Name.Assign(UTF8Ref("First"));
  groups[0].Components = {MakeComponent("a", "line 1\r\nline 2\n"), MakeComponent("b", "x < y")};
  groups[1].Components = {MakeComponent("c", "true"), MakeComponent("d", "]]> & \"q\"")};
  groups[1].Components[0].Delay = 90 * 1000000LL;
  groups[1].Components[1].Action.emplace();
  groups[1].Components[1].Action->ActionName.Assign(UTF8Ref("Action1"));
  return groups;
}

TEST(BaselineComponentXML, StandaloneDocumentRoundTripsWithRunningIndex) {
  BaselineComponentCollection groups = TwoGroupsOfTwo();
  const AutoUString<UTF8> document = FormatBaselineComponentCollection(groups);
  const std::string text = document.ToStdString();
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << text;
  EXPECT_NE(text.find("line 1&#xd;&#xa;line 2&#xa;"), std::string::npos) << text;
  EXPECT_EQ(text.find("CDATA"), std::string::npos) << text;
  EXPECT_NE(text.back(), '\n');
  // The group without a name is written without the attribute.
  EXPECT_NE(text.find("<BaselineComponentGroup Name=\"First\">"), std::string::npos) << text;
  EXPECT_NE(text.find("<BaselineComponentGroup>"), std::string::npos) << text;

  const BaselineComponentCollection read = ParseBaselineComponentCollection(document);
  ASSERT_EQ(read.size(), 2u);
  ASSERT_EQ(read[1].Components.size(), 2u);
  EXPECT_EQ(read[0].Components[0].Relevance.View(), "line 1\r\nline 2\n");
  EXPECT_EQ(read[1].Components[1].Relevance.View(), "]]> & \"q\"");
  EXPECT_TRUE(read[1].Name.Empty());
  const std::int32_t indexes[] = {read[0].Components[0].Index, read[0].Components[1].Index,
                                  read[1].Components[0].Index, read[1].Components[1].Index};
  EXPECT_EQ(std::vector<std::int32_t>(std::begin(indexes), std::end(indexes)), (std::vector<std::int32_t>{0, 1, 2, 3}));
  for (std::int32_t i = 0; i < 4; ++i) groups[static_cast<std::size_t>(i / 2)].Components[static_cast<std::size_t>(i % 2)].Index = i;
  EXPECT_EQ(read, groups);

  // An empty group name is not written either.
  BaselineComponentCollection unnamed(1);
  EXPECT_EQ(FormatBaselineComponentCollection(unnamed).View(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BaselineComponentCollection>\n\t<BaselineComponentGroup>"
            "</BaselineComponentGroup>\n</BaselineComponentCollection>");
}

TEST(BaselineComponentXML, ContentItemFormNumbersEachGroupFromZero) {
  AutoUString<UTF8> text;
  UStringReceiver<AutoUString<UTF8>> receiver(text);
  XMLWriter writer(receiver, XMLLayout::Indented);
  writer.StartDocument().StartElement("Baseline");
  WriteBaselineComponentCollectionElement(writer, TwoGroupsOfTwo());
  writer.Finish(true);

  const std::unique_ptr<XMLElement> content = ParseXMLDocumentRapid(text);
  BaselineComponentCollection read;
  ReadBaselineComponentCollectionElements(*content, read);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].Components[0].Index, 0);
  EXPECT_EQ(read[0].Components[1].Index, 1);
  EXPECT_EQ(read[1].Components[0].Index, 0);
  EXPECT_EQ(read[1].Components[1].Index, 1);
  EXPECT_EQ(read[0].Components[0].Relevance.View(), "line 1\r\nline 2\n");

  // Groups of every collection element are appended; a failing group is
  // dropped and those before it stay.
  const std::unique_ptr<XMLElement> failing = ParseXMLDocumentRapid(
      "<Baseline><BaselineComponentCollection><BaselineComponentGroup Name=\"1\"/></BaselineComponentCollection>"
      "<BaselineComponentCollection><BaselineComponentGroup Name=\"2\"/>"
      "<BaselineComponentGroup Name=\"3\"><BaselineComponent/></BaselineComponentGroup>"
      "</BaselineComponentCollection></Baseline>");
  BaselineComponentCollection partial;
  EXPECT_THROW(ReadBaselineComponentCollectionElements(*failing, partial),
               BaselineComponent::CreationFromSourceLinkOnlyError);
  ASSERT_EQ(partial.size(), 2u);
  EXPECT_EQ(partial[1].Name.View(), "2");
}

TEST(BaselineComponentXML, StandaloneDocumentFailures) {
  EXPECT_THROW(ParseBaselineComponentCollection("<BaselineComponentGroups/>"), InvalidBaselineComponentCollectionXML);
  EXPECT_THROW(ParseBaselineComponentCollection("<baselinecomponentcollection/>"),
               InvalidBaselineComponentCollectionXML);
  EXPECT_ANY_THROW(ParseBaselineComponentCollection("<BaselineComponentCollection>"));
  EXPECT_THROW(ParseBaselineComponentCollection("<BaselineComponentCollection><BaselineComponentGroup>"
                                                "<BaselineComponent IncludeInRelevance=\"true\"/>"
                                                "</BaselineComponentGroup></BaselineComponentCollection>"),
               BaselineComponent::CreationFromSourceLinkOnlyError);
}

TEST(BaselineComponentEquality, ComparesWhatTheFormsCarry) {
  BaselineComponent base = MakeComponent("n", "r");
  base.SourceSiteURL.emplace(UTF8Ref("http://g/%7Esite"));
  base.SourceID = 5;
  base.Action.emplace();
  base.Action->ActionName.Assign(UTF8Ref("A"));
  base.Action->Script = MakeActionScript("application/x-sh", "line1\nline2");

  BaselineComponent same = base;
  same.SyncStatus = BaselineSourceDiffers;
  same.SourceActionName.emplace(UTF8Ref("other"));
  same.PendingFillFromSource = 1;
  same.SourceSiteURL.emplace(UTF8Ref("http://g/~site"));
  same.Action->Script = MakeActionScript("APPLICATION/X-SH", "  line1\r\nline2\r\n");
  EXPECT_EQ(same, base);

  const struct {
    const char* what;
    void (*change)(BaselineComponent&);
  } differences[] = {
      {"name", [](BaselineComponent& c) { c.Name.Assign(UTF8Ref("N")); }},
      {"relevance", [](BaselineComponent& c) { c.Relevance.Assign(UTF8Ref("r ")); }},
      {"url", [](BaselineComponent& c) { c.SourceSiteURL.emplace(UTF8Ref("http://G/~site")); }},
      {"no url", [](BaselineComponent& c) { c.SourceSiteURL.reset(); }},
      {"id", [](BaselineComponent& c) { c.SourceID = 6; }},
      {"index", [](BaselineComponent& c) { c.Index = 1; }},
      {"include", [](BaselineComponent& c) { c.IncludeInRelevance = false; }},
      {"delay", [](BaselineComponent& c) { c.Delay = 0; }},
      {"no action", [](BaselineComponent& c) { c.Action.reset(); }},
      {"action name", [](BaselineComponent& c) { c.Action->ActionName.Assign(UTF8Ref("a")); }},
      {"script", [](BaselineComponent& c) { c.Action->Script.Script.Assign(UTF8Ref("line1\n\nline2")); }},
      {"criteria", [](BaselineComponent& c) { c.Action->SuccessCriteria = MakeRunToCompletionCriteria(); }},
  };
  for (const auto& d : differences) {
    BaselineComponent changed = base;
    d.change(changed);
    EXPECT_FALSE(changed == base) << d.what;
  }

  BaselineComponentGroup a;
  a.Components = {base};
  BaselineComponentGroup b = a;
  EXPECT_EQ(a, b);
  b.Components.push_back(base);
  EXPECT_FALSE(a == b);
  b = a;
  b.Name.Assign(UTF8Ref("x"));
  EXPECT_FALSE(a == b);
}

}  // namespace
