#include "Shared/Store/Baselines/BaselineComponentSource.h"

#include "Shared/Store/Baselines/BaselineComponent.h"
#include "Shared/Store/Remedo/ORVRemedo.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class FakeAuthenticity : public ContentAuthenticityCheck {
public:
  bool IsAuthentic(const ORVRemedo&) override {
    ++calls;
    return authentic;
  }
  bool authentic = true;
  int calls = 0;
};

class FakeLookup : public BaselineSourceLookup {
public:
  std::unique_ptr<ORVRemedo> FindContent(UTF8Ref url, std::uint32_t id) override {
    ++calls;
    askedURL = url.ToStdString();
    askedID = id;
    return source ? std::make_unique<ORVRemedo>(*source) : nullptr;
  }
  const ORVRemedo* source = nullptr;
  int calls = 0;
  std::string askedURL;
  std::uint32_t askedID = 0;
};

ORVRemedo Source(ContentType kind, bool actionCriteria) {
  ORVRemedo source;
  source.SetContentType(kind);
  source.SetTitle("Patch for X");
  source.SetCustomRelevance("exists file \"x\"");
  source.SetDelay(5 * 1000000LL);
  RemedoAction action;
  action.ID.Assign(UTF8Ref("Action1"));
  action.Script = MakeActionScript("application/x-sh", "run x");
  if (actionCriteria) action.SuccessCriteria = MakeRunToCompletionCriteria();
  source.Actions().push_back(action);
  RemedoAction other = action;
  other.ID.Assign(UTF8Ref("Action2"));
  source.Actions().push_back(other);
  return source;
}

std::string TargetRelevance(const ORVRemedo& item) { return item.GetTargetRelevance().Ref().ToStdString(); }

BaselineComponent Pending(const char* sourceActionName) {
  BaselineComponent component;
  component.SourceSiteURL.emplace(UTF8Ref("http://g/site"));
  component.SourceID = 12;
  if (sourceActionName) component.SourceActionName.emplace(UTF8Ref(std::string(sourceActionName)));
  component.PendingFillFromSource = 1;
  component.Index = 3;
  return component;
}

TEST(BaselineComponentSource, FillsFromARemedoOrTask) {
  const struct {
    ContentType kind;
    SuccessCriteria::Option criteria;
  } cases[] = {{ContentType::Remedo, SuccessCriteria::OriginalRelevance},
               {ContentType::Task, SuccessCriteria::RunToCompletion}};
  for (const auto& c : cases) {
    const ORVRemedo source = Source(c.kind, false);
    FakeAuthenticity authenticity;
    BaselineComponent component = Pending("ACTION1");
    component.FillFromSource(authenticity, &source);
    EXPECT_EQ(authenticity.calls, 1);
    EXPECT_EQ(component.Name.View(), "Patch for X");
    EXPECT_EQ(component.Relevance.ToStdString(), TargetRelevance(source));
    EXPECT_EQ(component.Delay, std::optional<std::int64_t>(5 * 1000000LL));
    ASSERT_TRUE(component.Action);
    EXPECT_EQ(component.Action->ActionName.View(), "ACTION1");
    EXPECT_EQ(component.Action->Script.Script.View(), "run x");
    ASSERT_TRUE(component.Action->SuccessCriteria);
    EXPECT_EQ(component.Action->SuccessCriteria->Choice, c.criteria);
    EXPECT_FALSE(component.SourceActionName);
    EXPECT_FALSE(component.IsPendingFillFromSource());
    EXPECT_EQ(component.Index, 3);
    EXPECT_EQ(component.SourceID, std::optional<std::uint32_t>(12));
    // The filled component matches its source.
    EXPECT_EQ(component.ComputeSyncStatus(&source), BaselineSynchronized);
  }

  // Without a source action name the action is left alone.
  const ORVRemedo source = Source(ContentType::Remedo, false);
  FakeAuthenticity authenticity;
  BaselineComponent component = Pending(nullptr);
  component.FillFromSource(authenticity, &source);
  EXPECT_FALSE(component.Action);
}

TEST(BaselineComponentSource, FailuresLeaveTheComponentAsItWas) {
  const ORVRemedo remedo = Source(ContentType::Remedo, true);
  ORVRemedo analysis = Source(ContentType::Analysis, true);
  ORVRemedo baseline = Source(ContentType::Baseline, true);
  const struct {
    const ORVRemedo* source;
    bool authentic;
    const char* actionName;
    bool inauthentic;
    const char* message;
    int authenticityCalls;
  } cases[] = {
      {nullptr, true, "Action1", false,
       "A baseline component cannot be filled in from source because the provided source link references content "
       "that does not exist.",
       0},
      {&analysis, false, "Action1", false,
       "A baseline component cannot be filled in from source because the provided source link references content "
       "that is not a remedo or task.",
       0},
      {&baseline, true, nullptr, false,
       "A baseline component cannot be filled in from source because the provided source link references content "
       "that is not a remedo or task.",
       0},
      {&remedo, false, "Action1", true,
       "A baseline component cannot be filled in from source because its specified source is inauthentic. (For "
       "local content, this means content signature is invalid. For external content, this means content hash does "
       "not exist in signed site digest, or the site digest is inauthentic.)",
       1},
      {&remedo, true, "Action3", false,
       "A baseline component cannot be filled in from source because the provided source link references an action "
       "that the specified source does not have.",
       1},
  };
  for (const auto& c : cases) {
    FakeAuthenticity authenticity;
    authenticity.authentic = c.authentic;
    BaselineComponent component = Pending(c.actionName);
    component.Name.Assign(UTF8Ref("kept"));
    const BaselineComponent before = component;
    try {
      component.FillFromSource(authenticity, c.source);
      ADD_FAILURE() << c.message;
    } catch (const ORVRemedoIsNotAuthenticError& e) {
      EXPECT_TRUE(c.inauthentic);
      EXPECT_EQ(std::string(e.what()), c.message);
    } catch (const BaselineComponent::CreationFromSourceLinkOnlyError& e) {
      EXPECT_FALSE(c.inauthentic);
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_EQ(authenticity.calls, c.authenticityCalls) << c.message;
    EXPECT_EQ(component, before);
    EXPECT_EQ(component.SourceActionName, before.SourceActionName);
    EXPECT_TRUE(component.IsPendingFillFromSource());
  }
}

TEST(BaselineComponentSource, SyncStatusAgainstAChangingSource) {
  const ORVRemedo original = Source(ContentType::Task, true);
  FakeAuthenticity authenticity;
  BaselineComponent component = Pending("Action1");
  component.FillFromSource(authenticity, &original);

  const struct {
    const char* what;
    void (*change)(ORVRemedo&);
    BaselineSyncStatus expected;
  } cases[] = {
      {"unchanged", [](ORVRemedo&) {}, BaselineSynchronized},
      {"title", [](ORVRemedo& s) { s.SetTitle("Patch for Y"); }, BaselineSourceDiffers},
      {"relevance", [](ORVRemedo& s) { s.SetCustomRelevance("false"); }, BaselineSourceDiffers},
      {"action removed", [](ORVRemedo& s) { s.Actions().erase(s.Actions().begin()); }, BaselineSourceActionDeleted},
      {"script", [](ORVRemedo& s) { s.Actions()[0].Script.Script.Assign(UTF8Ref("run y")); },
       BaselineSourceDiffers},
      {"script line endings", [](ORVRemedo& s) { s.Actions()[0].Script.Script.Assign(UTF8Ref("run x\r\n")); },
       BaselineSynchronized},
      {"criteria", [](ORVRemedo& s) { s.Actions()[0].SuccessCriteria = MakeOriginalRelevanceCriteria(); },
       BaselineSourceDiffers},
      {"delay is not compared", [](ORVRemedo& s) { s.SetDelay(std::nullopt); }, BaselineSynchronized},
  };
  for (const auto& c : cases) {
    ORVRemedo changed = original;
    c.change(changed);
    EXPECT_EQ(component.ComputeSyncStatus(&changed), c.expected) << c.what;
  }
  EXPECT_EQ(component.ComputeSyncStatus(nullptr), BaselineSourceUnavailable);

  // Without an action only the name and relevance count.
  BaselineComponent plain = component;
  plain.Action.reset();
  ORVRemedo noActions = original;
  noActions.Actions().clear();
  EXPECT_EQ(plain.ComputeSyncStatus(&noActions), BaselineSynchronized);
}

TEST(BaselineComponentSource, MissingCriteriaRunToCompletion) {
  // A component action without criteria, as read from XML, against sources
  // whose action has none: a remedo defaults to OriginalRelevance, a task to
  // RunToCompletion.
  for (const ContentType kind : {ContentType::Remedo, ContentType::Task}) {
    const ORVRemedo source = Source(kind, false);
    BaselineComponent component;
    component.Name.Assign(source.GetTitle());
    component.Relevance.Assign(UTF8Ref(TargetRelevance(source)));
    component.Action.emplace();
    component.Action->ActionName.Assign(UTF8Ref("action1"));
    component.Action->Script = MakeActionScript("APPLICATION/X-SH", "run x");
    EXPECT_EQ(component.ComputeSyncStatus(&source),
              kind == ContentType::Remedo ? BaselineSourceDiffers : BaselineSynchronized);
  }
}

TEST(BaselineComponentSource, RefillsFromTheLookup) {
  FakeAuthenticity authenticity;
  FakeLookup lookup;

  BaselineComponent unlinked;
  unlinked.SourceID = 5;
  const BaselineComponent before = unlinked;
  unlinked.RefillFromSource(authenticity, lookup);
  EXPECT_EQ(lookup.calls, 0);
  EXPECT_EQ(unlinked, before);

  const ORVRemedo original = Source(ContentType::Task, true);
  BaselineComponent component = Pending("Action2");
  component.FillFromSource(authenticity, &original);

  ORVRemedo changed = original;
  changed.SetTitle("Patch for Z");
  changed.Actions()[1].Script.Script.Assign(UTF8Ref("run z"));
  lookup.source = &changed;
  component.RefillFromSource(authenticity, lookup);
  EXPECT_EQ(lookup.askedURL, "http://g/site");
  EXPECT_EQ(lookup.askedID, 12u);
  EXPECT_EQ(component.Name.View(), "Patch for Z");
  ASSERT_TRUE(component.Action);
  EXPECT_EQ(component.Action->ActionName.View(), "Action2");
  EXPECT_EQ(component.Action->Script.Script.View(), "run z");
  EXPECT_FALSE(component.SourceActionName);

  // A source that is gone fails and changes nothing.
  lookup.source = nullptr;
  const BaselineComponent filled = component;
  EXPECT_THROW(component.RefillFromSource(authenticity, lookup), BaselineComponent::CreationFromSourceLinkOnlyError);
  EXPECT_EQ(component, filled);
  EXPECT_FALSE(component.SourceActionName);
}

}  // namespace
