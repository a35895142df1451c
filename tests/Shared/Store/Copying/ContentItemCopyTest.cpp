// What a copy of a content item shares with its source and what it owns: the
// targeting and the description are shared until either side installs new
// ones; everything else is the copy's own, down to the baseline components'
// actions and their success criteria.
#include "Shared/Store/Remedo/ORVRemedo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

AutoUString<UTF8> Text(const std::string& text) { return AutoUString<UTF8>(UTF8Ref(text)); }

RemedoAction MakeAction(const std::string& id) {
  RemedoAction action;
  action.ID = Text(id);
  action.Script = MakeActionScript("application/x-Fixlet-Windows-Shell", UTF8Ref("run " + id));
  return action;
}

std::unique_ptr<ORVRemedo> MakeItem() {
  auto item = std::make_unique<ORVRemedo>();
  item->SetID({5, 300});
  item->SetTitle("Patch");
  item->SetIssuer("alice");
  item->SetCustomRelevance("exists file \"patch.exe\"");
  item->SetDescription(CompressedUTF8String(UTF8Ref("<p>Installs the patch.</p>")));
  item->MIMEFields().emplace("X-Custom-Header", "one");
  item->Category().Assign(ConstData(std::string_view("Security")));
  item->DownloadSize() = 1024;
  for (const char* id : {"Action1", "Action2", "Action3"}) item->Actions().push_back(MakeAction(id));
  return item;
}

}  // namespace

TEST(ContentItemCopyTest, CopySharesTargetingUntilNewTargetingIsSet) {
  const std::unique_ptr<ORVRemedo> source = MakeItem();
  const ::TargetingMethod sourceMethod = source->TargetingMethod();
  ORVRemedo copy = *source;
  EXPECT_EQ(copy.GetTargetingData(), source->GetTargetingData());
  EXPECT_EQ(copy.TargetingMethod(), source->TargetingMethod());

  copy.SetTargetIDs({7, 8});
  EXPECT_NE(copy.GetTargetingData(), source->GetTargetingData());
  EXPECT_EQ(source->TargetingMethod(), sourceMethod);
  ASSERT_EQ(source->GetCustomRelevances().size(), 1u);
  EXPECT_EQ(source->GetCustomRelevances()[0].GetText(), Text("exists file \"patch.exe\""));
  EXPECT_EQ(copy.GetTargetIDs(), (std::vector<std::uint32_t>{7, 8}));
}

TEST(ContentItemCopyTest, CopyOutlivesItsSource) {
  std::unique_ptr<ORVRemedo> source = MakeItem();
  const ORVRemedo copy = *source;
  source.reset();
  EXPECT_EQ(copy.GetDescription().GetText(), Text("<p>Installs the patch.</p>"));
  ASSERT_EQ(copy.GetCustomRelevances().size(), 1u);
  EXPECT_EQ(copy.GetCustomRelevances()[0].GetText(), Text("exists file \"patch.exe\""));
  EXPECT_EQ(copy.GetID(), (ORVRemedoID{5, 300}));
  EXPECT_EQ(copy.Issuer().ToStdString(), "alice");
}

TEST(ContentItemCopyTest, ANewDescriptionOnTheCopyLeavesTheSourcesAlone) {
  const std::unique_ptr<ORVRemedo> source = MakeItem();
  ORVRemedo copy = *source;
  copy.SetDescription(CompressedUTF8String(UTF8Ref("<p>Changed.</p>")));
  EXPECT_EQ(source->GetDescription().GetText(), Text("<p>Installs the patch.</p>"));
  EXPECT_EQ(copy.GetDescription().GetText(), Text("<p>Changed.</p>"));
}

TEST(ContentItemCopyTest, ActionsAndOtherMembersAreTheCopysOwn) {
  const std::unique_ptr<ORVRemedo> source = MakeItem();
  ORVRemedo copy = *source;
  ASSERT_EQ(copy.Actions().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(copy.Actions()[i].ID, source->Actions()[i].ID);
    EXPECT_NE(&copy.Actions()[i], &source->Actions()[i]);
  }
  copy.Actions()[1].Script = MakeActionScript("text/plain", "changed");
  copy.Actions()[1].SuccessCriteria.emplace();
  copy.Category().Assign(ConstData(std::string_view("Other")));
  *copy.DownloadSize() = 1;
  copy.MIMEFields()["x-custom-header"] = "two";

  EXPECT_EQ(source->Actions()[1].Script.Script, Text("run Action2"));
  EXPECT_FALSE(source->Actions()[1].SuccessCriteria.has_value());
  EXPECT_EQ(source->Category().Text().ToStdString(), "Security");
  EXPECT_EQ(*source->DownloadSize(), 1024u);
  // The copied MIME field map keeps comparing names without regard to case.
  EXPECT_EQ(copy.MIMEFields().size(), 1u);
  EXPECT_EQ(source->MIMEFields().at("x-custom-header"), "one");
}

TEST(ContentItemCopyTest, BaselineComponentsAreCopiedToEveryLevel) {
  auto source = std::make_unique<ORVRemedo>();
  source->SetContentType(ContentType::Baseline);
  BaselineComponent component;
  component.Name = Text("Patch component");
  component.Relevance = Text("true");
  component.Delay = 60000000;
  component.Action.emplace();
  component.Action->ActionName = Text("Action1");
  component.Action->Script = MakeActionScript("application/x-Fixlet-Windows-Shell", "run");
  component.Action->SuccessCriteria.emplace();
  component.Action->SuccessCriteria->Choice = SuccessCriteria::CustomRelevance;
  component.Action->SuccessCriteria->Relevance = Text("exists file \"done\"");
  source->Components().push_back(BaselineComponentGroup{Text("Group"), {component}});
  source->BaselineSettings().emplace();
  source->BaselineSettings()->MessageTitle = Text("Baseline");

  const ORVRemedo copy = *source;
  source->Components()[0].Components[0].Action->SuccessCriteria->Relevance = Text("changed");
  source->BaselineSettings()->MessageTitle = Text("changed");
  source.reset();

  ASSERT_EQ(copy.Components().size(), 1u);
  ASSERT_EQ(copy.Components()[0].Components.size(), 1u);
  const BaselineComponent& copied = copy.Components()[0].Components[0];
  EXPECT_EQ(copied, component);
  ASSERT_TRUE(copied.Action.has_value());
  ASSERT_TRUE(copied.Action->SuccessCriteria.has_value());
  EXPECT_EQ(copied.Action->SuccessCriteria->Relevance, Text("exists file \"done\""));
  EXPECT_EQ(copy.BaselineSettings()->MessageTitle, Text("Baseline"));
}

TEST(ContentItemCopyTest, AbsentOptionalMembersStayAbsent) {
  const ORVRemedo source;
  const ORVRemedo copy = source;
  EXPECT_FALSE(copy.Category().IsPresent() || copy.Source().IsPresent() || copy.SourceID().IsPresent() ||
               copy.SourceSeverity().IsPresent() || copy.CVENames().IsPresent() || copy.SANSID().IsPresent());
  EXPECT_FALSE(copy.SourceReleaseDate() || copy.AnalysisMaxPropertyID() || copy.DownloadSize() || copy.WizardData() ||
               copy.BaselineSettings() || copy.ModificationTime() || copy.Creator());
  EXPECT_EQ(copy.GetTargetingData(), nullptr);
  EXPECT_TRUE(copy.GetDescription().IsEmpty());
}
