// A copy of an action shares its targeting and its relevance with the action
// it was copied from; everything else is its own.
#include "Shared/Store/Actions/Action.h"

#include "Shared/Store/DatabaseObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string Text(UTF8Ref text) { return std::string(text.View()); }

std::unique_ptr<Action> MakeAction() {
  DatabaseObject object;
  object.ContentType = DatabaseObject::ActionType;
  object.ID = 12;
  object.Name.Assign(UTF8Ref("Patch"));
  object.Username.Assign(UTF8Ref("alice"));
  object.AppendField(UTF8Ref("Relevance"), UTF8Ref("exists file \"patch.exe\""), 1);
  object.AddField(UTF8Ref("Delay"), UTF8Ref("01:00:00"));
  object.AddField(UTF8Ref("ActionDependency"), UTF8Ref("9"));
  object.AppendField(UTF8Ref("____EmbeddedActionType"), UTF8Ref("application/x-sh"), 1);
  object.AppendField(UTF8Ref("EmbeddedAction"), UTF8Ref("echo one"), 1);
  return std::make_unique<Action>(object, 0);
}

}  // namespace

TEST(ActionCopyTest, CopySharesTargetingAndRelevanceAndOutlivesItsSource) {
  std::unique_ptr<Action> source = MakeAction();
  const Action copy = *source;
  EXPECT_EQ(copy.Targeting().GetTargetingData(), source->Targeting().GetTargetingData());
  EXPECT_NE(copy.Targeting().GetTargetingData(), nullptr);
  EXPECT_EQ(copy.Targeting().TargetingMethod(), source->Targeting().TargetingMethod());

  source.reset();
  EXPECT_EQ(Text(copy.GetRelevanceText()), "exists file \"patch.exe\"");
  EXPECT_EQ(Text(copy.Issuer().Issuer()), "alice");
  EXPECT_EQ(copy.ID(), 12u);
  ASSERT_TRUE(copy.Delay().has_value());
  EXPECT_EQ(*copy.Delay(), 3600LL * 1000000);
  EXPECT_EQ(copy.Dependencies(), (ActionIDSet{9}));
  EXPECT_EQ(Text(copy.Script().Script), "echo one");
}

TEST(ActionCopyTest, AbsentOptionalMembersStayAbsent) {
  const Action source;
  const Action copy = source;
  EXPECT_FALSE(copy.StoppedAt() || copy.StoppedBy() || copy.Delay() || copy.DateRange() ||
               copy.StoredExpirationTime());
  EXPECT_EQ(copy.Targeting().GetTargetingData(), nullptr);
}
