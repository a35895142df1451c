#include "Shared/Portable/Formatting/FormatOverrideContext.h"
#include "Shared/Portable/Formatting/FormatOverrideTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

std::string LookUp(FormatOverrideContext& context, std::string_view format) {
  return context.LookUp(format, "default").ToStdString();
}

TEST(FormatOverrideTable, FindsByFormatAndRefusesTheUnknown) {
  FormatOverrideTable table{{"b", "B2"}, {"a", "A"}, {"b", "B1"}};
  EXPECT_TRUE(table.HasOverride("a"));
  EXPECT_FALSE(table.HasOverride("c"));
  EXPECT_FALSE(table.HasOverride(""));
  EXPECT_EQ(table.GetOverride("a").View(), "A");
  EXPECT_EQ(table.GetOverride("b").View(), "B1");  // the smaller replacement of a repeated format
  EXPECT_THROW(table.GetOverride("c"), FormatOverrideNotFound);
}

TEST(FormatOverrideContext, NewestRegistrationWinsAndUnregisteringRestores) {
  FormatOverrideContext context;
  FormatOverrideTable older{{"x", "older x"}, {"y", "older y"}};
  FormatOverrideTable newer{{"x", "newer x"}};

  EXPECT_FALSE(context.HasOverride("x"));
  EXPECT_EQ(context.GetOverride("x").View(), "x");
  FormatOverrideRegistration first(older, context);
  {
    FormatOverrideRegistration second(newer, context);
    EXPECT_EQ(LookUp(context, "x"), "newer x");
    EXPECT_EQ(LookUp(context, "y"), "older y");  // falls through to the older provider
    EXPECT_EQ(LookUp(context, "z"), "default");
    EXPECT_TRUE(context.HasOverride("y"));
    EXPECT_FALSE(context.HasOverride("z"));
  }
  EXPECT_EQ(LookUp(context, "x"), "older x");

  context.Unregister(first);
  EXPECT_EQ(first.Context(), nullptr);
  EXPECT_EQ(LookUp(context, "x"), "default");
  context.Register(first);  // registering again puts it back
  EXPECT_EQ(LookUp(context, "x"), "older x");
}

// Runs an action the first time it is asked, and has no replacements.
class ActingProvider : public FormatOverrideProvider {
public:
  explicit ActingProvider(std::function<void()> action) : action_(std::move(action)) {}
  bool HasOverride(UTF8Ref) const override {
    if (action_) std::exchange(action_, nullptr)();
    return false;
  }
  UTF8Ref GetOverride(UTF8Ref) const override { return {}; }

private:
  mutable std::function<void()> action_;
};

TEST(FormatOverrideContext, WalkSurvivesChangesMadeDuringIt) {
  FormatOverrideContext context;
  FormatOverrideTable oldest{{"x", "oldest"}};
  FormatOverrideTable middle{{"x", "middle"}};
  FormatOverrideTable added{{"x", "added"}};
  std::optional<FormatOverrideRegistration> middleRegistration;
  std::optional<FormatOverrideRegistration> addedRegistration;

  FormatOverrideRegistration oldestRegistration(oldest, context);
  middleRegistration.emplace(middle, context);
  // The newest provider removes the registration the walk would visit next
  // and adds one in front of itself; the walk goes on with the oldest.
  ActingProvider acting([&] {
    middleRegistration.reset();
    addedRegistration.emplace(added, context);
  });
  FormatOverrideRegistration actingRegistration(acting, context);

  EXPECT_EQ(LookUp(context, "x"), "oldest");
  EXPECT_EQ(LookUp(context, "x"), "added");  // the next walk sees the new head
}

TEST(FormatOverrideContext, ContextDetachesRegistrationsThatOutliveIt) {
  FormatOverrideTable table{{"x", "y"}};
  auto context = FormatOverrideContext().Create();
  FormatOverrideRegistration registration(table, *context);
  EXPECT_EQ(registration.Context(), context.get());
  context.reset();
  EXPECT_EQ(registration.Context(), nullptr);
}

TEST(FormatOverride, LookUpBuildsTheInputOfAnOverriddenCall) {
  FormatOverrideTable table{{"{a}/{b}", "{b}: {a}"}, {"true", "yes"}};
  {
    FormatOverrideRegistration registration(table);
    EXPECT_EQ(FormatUString(LookUpFormatOverride("{a}/{b}"), "1", "2").ToStdString(), "2: 1");
    EXPECT_EQ(LookUpBoolText(true).View(), "yes");
    EXPECT_EQ(LookUpBoolText(false).View(), "false");
    // Without looking up, the same call keeps its own wording.
    EXPECT_EQ(FormatUString("{a}/{b}", "1", "2").ToStdString(), "1/2");
  }
  EXPECT_EQ(FormatUString(LookUpFormatOverride("{a}/{b}"), "1", "2").ToStdString(), "1/2");
  EXPECT_EQ(LookUpBoolText(true).View(), "true");

  FormatOverrideContext own;
  FormatOverrideRegistration inOwn(table, own);
  const FormatInput input = LookUpFormatOverride("{a}/{b}", own);
  EXPECT_EQ(input.key.View(), "{a}/{b}");
  EXPECT_EQ(input.text.View(), "{b}: {a}");
  EXPECT_EQ(LookUpBoolText(true).View(), "true");  // the process-wide context is untouched
}

}  // namespace
