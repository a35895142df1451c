#include "Shared/Store/Remedo/ORVRemedo.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Logging/LogWriterRegistration.h"
#include "Shared/Portable/Logging/LoggingThreadScope.h"
#include "Shared/Store/ContentItems/ContentTextTable.h"

#include "tests/Shared/Portable/Logging/RecordingLogWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

RemedoAction Action(std::string_view id) {
  RemedoAction action;
  action.ID.Assign(UTF8Ref(id));
  return action;
}

ORVRemedo WithActions(const std::vector<std::string_view>& ids) {
  ORVRemedo item;
  for (const std::string_view id : ids) item.Actions().push_back(Action(id));
  return item;
}

TEST(ORVRemedo, NewItemsHaveTheirDefaults) {
  const ORVRemedo item;
  EXPECT_EQ(item.GetID().SiteID, 0xFFFFFFFFu);
  EXPECT_EQ(item.GetID().ID, 0xFFFFFFFFu);
  EXPECT_EQ(item.GetContentType(), ContentType::Remedo);
  EXPECT_TRUE(item.IsActionSiteItem());
  EXPECT_TRUE(item.HasMessage());
  EXPECT_FALSE(item.HasStopMark());
  EXPECT_FALSE(item.EvaluatesOnClient());
  EXPECT_FALSE(item.Category().IsPresent());
  EXPECT_EQ(item.GetDomain(), 0u);
}

TEST(ORVRemedo, FindsActionsWithoutRegardToCase) {
  ORVRemedo item = WithActions({"Action1", "", "action2", "ACTION2"});
  EXPECT_EQ(&item.FindAction(UTF8Ref("ACTION1")), &item.Actions()[0]);
  EXPECT_EQ(&item.FindAction(UTF8Ref("Action2")), &item.Actions()[2]);
  EXPECT_EQ(&item.FindAction(UTF8Ref("")), &item.Actions()[1]);
  EXPECT_TRUE(item.HasAction(UTF8Ref("aCtIoN1")));
  EXPECT_FALSE(item.HasAction(UTF8Ref("Action")));
  EXPECT_THROW(item.FindAction(UTF8Ref("Action3")), NoSuchRemedoAction);

  const ORVRemedo noEmpty = WithActions({"Action1"});
  EXPECT_THROW(noEmpty.FindAction(UTF8Ref("")), NoSuchRemedoAction);

  item.SetDefaultActionID(UTF8Ref("action1"));
  EXPECT_EQ(item.GetDefaultAction().ID.View(), "Action1");
  item.SetDefaultActionID(UTF8Ref("Missing"));
  EXPECT_THROW(item.GetDefaultAction(), NoSuchRemedoAction);
}

TEST(ORVRemedo, EffectiveDelayIsTheLargestButOneSecondCountsAsNone) {
  struct Case {
    std::optional<std::int64_t> own;
    std::vector<std::optional<std::int64_t>> components;
    std::optional<std::int64_t> expected;
  };
  const std::vector<Case> cases = {
      {std::nullopt, {}, std::nullopt},
      {2000000, {}, 2000000},
      {std::nullopt, {500000}, std::nullopt},
      {std::nullopt, {std::nullopt, 3000000}, 3000000},
      {5000000, {3000000, 4000000}, 5000000},
      {1000000, {}, std::nullopt},
      {500000, {}, 500000},
  };
  for (const Case& c : cases) {
    ORVRemedo item;
    item.SetDelay(c.own);
    BaselineComponentGroup group;
    for (const auto& delay : c.components) {
      BaselineComponent component;
      component.Delay = delay;
      group.Components.push_back(component);
    }
    item.Components().push_back(group);
    EXPECT_EQ(item.GetEffectiveDelay(), c.expected);
  }
}

TEST(ORVRemedo, MIMEHeaderValuesFallBackToTheSourceTexts) {
  ORVRemedo item;
  EXPECT_FALSE(item.GetMIMEHeaderValue(UTF8Ref("X-REMEDO-CVE")));
  item.CVENames().Assign(UTF8Ref("CVE-2004-1").AsData());
  item.SANSID().Assign(UTF8Ref("").AsData());
  item.MIMEFields()["X-Extra"] = "value";
  EXPECT_EQ(item.GetMIMEHeaderValue(UTF8Ref("X-REMEDO-CVE")), std::optional<std::string>("CVE-2004-1"));
  EXPECT_EQ(item.GetMIMEHeaderValue(UTF8Ref("x-remedo-sans")), std::optional<std::string>(""));
  EXPECT_EQ(item.GetMIMEHeaderValue(UTF8Ref("x-extra")), std::optional<std::string>("value"));
  EXPECT_FALSE(item.GetMIMEHeaderValue(UTF8Ref("x-other")));
  item.MIMEFields()["x-remedo-cve"] = "from the map";
  EXPECT_EQ(item.GetMIMEHeaderValue(UTF8Ref("X-Remedo-CVE")), std::optional<std::string>("from the map"));
}

TEST(ORVRemedo, DisplayNamesComeFromTheTextTableOutsideTheActionSite) {
  ContentTextTable texts;
  texts.Set(SiteIdentity(DatabaseSiteID(7)), UTF8Ref("Remedo_42_Name"), UTF8Ref("Translated"));
  ORVRemedo item;
  item.SetID(ORVRemedoID{7, 42});
  item.SetTitle(UTF8Ref("Title"));
  EXPECT_EQ(GetRemedoDisplayName(item, texts).View(), "Title");
  EXPECT_EQ(GetRemedoDisplayName(item, texts, AutoUString<UTF8>(UTF8Ref("Given"))).View(), "Given");

  item.SetActionSiteItem(false);
  EXPECT_EQ(GetRemedoDisplayName(item, texts).View(), "Translated");
  item.SetID(ORVRemedoID{7, 43});
  EXPECT_EQ(GetRemedoDisplayName(item, texts, AutoUString<UTF8>(UTF8Ref("Given"))).View(), "Given");
}

TEST(ORVRemedo, AnalysisPartsBelongToAnalysesOnly) {
  auto* writer = new RecordingLogWriter({"critical"});
  const LoggingThreadScope loggingThread;
  const LogWriterRegistration registration{std::unique_ptr<LogWriter>(writer)};
  ORVRemedo task;
  task.SetContentType(ContentType::Task);
  task.SetID(ORVRemedoID{3, 4});
  task.SetTitle(UTF8Ref("Restart"));
  try {
    task.GetPropertyIDSet();
    FAIL() << "a task gave its property ID set";
  } catch (const RequirementFailure& failure) {
    EXPECT_NE(std::string(failure.what()).find("IsAnalysisTemplate()"), std::string::npos) << failure.what();
  }
  const std::vector<std::string> lines = writer->Formatted();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].rfind("REQUIREMENT ERROR object is not analysis getting PropertyIDSet -> ID=4;name='Restart';"
                           "siteName='",
                           0),
            0u)
      << lines[0];
  EXPECT_THROW(task.GetAnalysisProperties(), RequirementFailure);

  ORVRemedo analysis;
  analysis.SetContentType(ContentType::Analysis);
  analysis.GetPropertyIDSet().insert(AnalysisPropertyID{1, 2, 3});
  analysis.GetAnalysisProperties().emplace_back();
  analysis.Actions().push_back(Action("A"));
  const ORVRemedo copy = analysis;
  analysis.ClearActionsAndProperties();
  EXPECT_TRUE(analysis.GetPropertyIDSet().empty());
  EXPECT_TRUE(analysis.GetAnalysisProperties().empty());
  EXPECT_TRUE(analysis.Actions().empty());
  EXPECT_EQ(copy.GetPropertyIDSet().size(), 1u);
  EXPECT_EQ(copy.Actions().size(), 1u);
}

TEST(ORVRemedo, GroupDefinitionsByReferenceKeepTheGroupRelevance) {
  SearchDefinition rule;
  rule.joinByIntersection = true;
  SearchComponent byName;
  byName.kind = KindGroupName;
  byName.siteID = 3;
  SearchComponent byProperty;
  byProperty.kind = KindPropertyID;
  byProperty.propertyID = 9;
  rule.components = {byName, byProperty};
  ORVRemedo group;
  group.SetAutoGroup(UTF8Ref("exists true"), rule);
  group.MakeGroupDefinitionByReference();
  ASSERT_EQ(group.TargetingMethod(), ByAutoGroup);
  EXPECT_TRUE(group.GetGroupDefinition().joinByIntersection);
  EXPECT_EQ(group.GetGroupDefinition().components[0].kind, KindGroupReference);
  EXPECT_EQ(group.GetGroupDefinition().components[0].siteID, 0u);
  EXPECT_EQ(group.GetGroupDefinition().components[1].kind, KindPropertyReference);
  EXPECT_EQ(group.GetTargetRelevance().Text().View(), "exists true");

  ORVRemedo plain;
  plain.SetCustomRelevance(UTF8Ref("true"));
  plain.MakeGroupDefinitionByReference();
  EXPECT_EQ(plain.TargetingMethod(), ByRelevance);
}

TEST(ORVRemedo, SiteIdentityFollowsTheIssuingSiteOfOwnContent) {
  ORVRemedo item;
  item.SetID(ORVRemedoID{0xFFFFFFFFu, 12});
  EXPECT_EQ(item.GetSiteIdentity().Which(), 0);
  EXPECT_TRUE(item.GetSiteIdentity().IsActionSite());

  item.SetIssuer(UTF8Ref("alice"));
  item.SetPropagationSite(PropagationSite::OperatorSite(UTF8Ref("alice")));
  ASSERT_TRUE(item.GetSiteIdentity().IsOperatorSite());
  EXPECT_EQ(item.GetSiteIdentity().GetUserID().name.View(), "alice");

  item.SetActionSiteItem(false);
  item.SetID(ORVRemedoID{7, 12});
  EXPECT_EQ(item.GetSiteIdentity().Which(), 0);
  EXPECT_EQ(static_cast<std::int32_t>(item.GetSiteIdentity().GetDatabaseSiteID()), 7);
}

}  // namespace

TEST(ORVRemedo, ListedValueIsTheDefaultActionFoundWithoutCase) {
  ORVRemedo item;
  RemedoAction fix;
  fix.ID.Assign(UTF8Ref("Fix"));
  item.Actions().push_back(fix);
  struct Case {
    const char* defaultID;
    bool listed;
  };
  // A default that differs from the action's ID only in case is listed, even
  // though the XML writer marks only an exact match as the default.
  for (const Case& c : {Case{"", false}, Case{"Fix", true}, Case{"FIX", true}, Case{"Other", false}}) {
    item.SetDefaultActionID(UTF8Ref(std::string_view(c.defaultID)));
    EXPECT_EQ(item.HasListedValue(), c.listed) << c.defaultID;
  }
  // No default action: an action with an empty ID does not make one.
  item.Actions()[0].ID.Assign(UTF8Ref(""));
  item.SetDefaultActionID(UTF8Ref(""));
  EXPECT_FALSE(item.HasListedValue());
}

TEST(ORVRemedo, OnlyAnalysesAreAnalyses) {
  for (const ContentType kind : {ContentType::Remedo, ContentType::Task, ContentType::Baseline, ContentType::Analysis,
                                 ContentType::ComputerGroup}) {
    ORVRemedo item;
    item.SetContentType(kind);
    EXPECT_EQ(item.IsAnalysis(), kind == ContentType::Analysis) << static_cast<int>(kind);
  }
}
