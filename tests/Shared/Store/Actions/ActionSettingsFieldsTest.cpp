#include "Shared/Store/Actions/ActionSettingsFields.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Store/DatabaseObject.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// The form of the current version unless a test gives its own.
ActionSettings Read(Fields fields, DateTime* referenceTime = nullptr, bool current = true) {
  DatabaseObject object;
  if (current) fields.emplace_back("CreationORVVersion", "9.5.12.68");
  for (const auto& [name, value] : fields) object.SetField(UTF8Ref(name), UTF8Ref(value));
  ActionSettings settings;
  DateTime reference;
  ReadActionSettingsFields(settings, reference, object, DateTime(1000000000LL * 1000000, TimeZone()));
  if (referenceTime) *referenceTime = reference;
  return settings;
}

TEST(ActionSettingsFields, FlagsAreClearedThenSetOnlyByYes) {
  const ActionSettings none = Read({});
  EXPECT_FALSE(none.HasEndTime);
  EXPECT_FALSE(none.ContinueOnErrors);
  EXPECT_FALSE(none.Retry);
  EXPECT_FALSE(none.Reapply);
  ASSERT_TRUE(none.Locks);

  const ActionSettings set = Read({{"ShowMessage", "Yes"},
                                   {"ContinueOnErrors", "yes"},
                                   {"UTCTimeZone", "Yes"},
                                   {"IsOffer", "Yes"},
                                   {"AnnounceOffer", "True"},
                                   {"hasWhoseLocked", "No"}});
  EXPECT_TRUE(set.ShowMessage);
  EXPECT_FALSE(set.ContinueOnErrors);
  EXPECT_EQ(set.UTCTimeZone, 1u);
  EXPECT_TRUE(set.IsOffer);
  EXPECT_FALSE(set.AnnounceOffer);
  // A lock field sets its lock whatever its value.
  EXPECT_TRUE(set.Locks->Flags[14]);
}

TEST(ActionSettingsFields, TimesBecomeOffsetsFromTheReferenceTime) {
  DateTime reference;
  const ActionSettings settings =
      Read({{"ReferenceTime", "2000000000"}, {"StartTime", "2000003600"}, {"EndTime", "2000086400"},
            {"PreActionDeadlineOffsetSeconds", "2000000060"}},
           &reference);
  EXPECT_EQ(reference.MicrosecondsSinceEpoch(), 2000000000LL * 1000000);
  EXPECT_TRUE(settings.HasStartTime);
  EXPECT_EQ(settings.StartOffset, 3600LL * 1000000);
  EXPECT_TRUE(settings.HasEndTime);
  EXPECT_EQ(settings.EndOffset, 86400LL * 1000000);
  EXPECT_TRUE(settings.PreActionDeadlineFixed);
  EXPECT_EQ(settings.PreActionDeadlineOffset, 60LL * 1000000);

  DateTime fallback;
  Read({}, &fallback);
  EXPECT_EQ(fallback.MicrosecondsSinceEpoch(), 1000000000LL * 1000000);
}

TEST(ActionSettingsFields, ReapplyAndRetry) {
  struct Case {
    const char* label;
    Fields fields;
    bool reapply, hasLimit;
    std::uint32_t limit, mode, interval;
    bool retry;
    std::uint32_t retryCount, waitBehavior, retryDelay;
  } cases[] = {
      {"one try", {{"TryCount", "1"}, {"RetryCount", "0"}}, false, true, 3, 0, 6, false, 0, 0, 8},
      {"limited", {{"TryCount", "4"}, {"ReapplyInterval", "3600"}}, true, true, 3, 1, 8, false, 3, 0, 8},
      {"unlimited", {{"TryCount", "0"}}, true, false, 3, 0, 6, false, 3, 0, 8},
      {"retry with delay", {{"RetryCount", "5"}, {"RetryDelay", "15 minutes"}}, false, true, 3, 0, 6, true, 5, 0, 6},
      {"retry count alone", {{"RetryCount", "5"}}, false, true, 3, 0, 6, false, 5, 0, 8},
      {"wait for reboot", {{"RetryCount", "2"}, {"RetryDelayRelevance", "wait for reboot"}}, false, true, 3, 0, 6,
       true, 2, 1, 8},
  };
  for (const Case& c : cases) {
    const ActionSettings s = Read(c.fields);
    EXPECT_EQ(s.Reapply, c.reapply) << c.label;
    EXPECT_EQ(s.HasReapplyLimit, c.hasLimit) << c.label;
    EXPECT_EQ(s.ReapplyLimit, c.limit) << c.label;
    EXPECT_EQ(s.ReapplyMode, c.mode) << c.label;
    EXPECT_EQ(s.ReapplyInterval, c.interval) << c.label;
    EXPECT_EQ(s.Retry, c.retry) << c.label;
    EXPECT_EQ(s.RetryCount, c.retryCount) << c.label;
    EXPECT_EQ(s.RetryWaitBehavior, c.waitBehavior) << c.label;
    EXPECT_EQ(s.RetryDelay, c.retryDelay) << c.label;
  }
}

TEST(ActionSettingsFields, WindowDaysAndNamedValues) {
  const ActionSettings s = Read({{"TimeRange", "08:30 17:05"},
                                 {"DaysOfWeek", "Monday|Fri|"},
                                 {"ActiveUserRelevance", "not exists current user"},
                                 {"ActiveUserType", "UsersOfGroups"},
                                 {"UIGroups",
                                  "<?xml version=\"1.0\"?><UIGroupConstraintsDocument><UIGroupConstraints>"
                                  "<DomainGroup Name=\"Ops\" Sid=\"S-1\"/></UIGroupConstraints>"
                                  "</UIGroupConstraintsDocument>"},
                                 {"TemporalDistributionPeriod", "2"},
                                 {"WhoseHeadingName", "OS"},
                                 {"WhoseRelation", "contains"}});
  EXPECT_TRUE(s.HasTimeRange);
  EXPECT_EQ(s.TimeRangeStart, TimeOfDay(8, 30, 0));
  EXPECT_EQ(s.TimeRangeEnd, TimeOfDay(17, 5, 0));
  EXPECT_TRUE(s.HasDayOfWeekConstraint);
  EXPECT_EQ(s.DaysOfWeek, (std::set<std::int32_t>{1, 5}));
  EXPECT_EQ(s.ActiveUserRelevance, 2u);
  EXPECT_EQ(s.ActiveUserType, 2u);
  ASSERT_EQ(s.UIGroups.size(), 1u);
  EXPECT_EQ(s.UIGroups[0].Type, 3u);
  EXPECT_EQ(s.UIGroups[0].SID.View(), "S-1");
  EXPECT_TRUE(s.HasTemporalDistribution);
  EXPECT_EQ(s.TemporalDistributionPeriod, 120LL * 1000000);
  EXPECT_TRUE(s.HasWhose);
  EXPECT_EQ(s.WhoseRelationCode(), 2u);
}

TEST(ActionSettingsFields, LegacyFormsConvertTheirDelays) {
  const Fields legacy = {{"MessageTimeoutDelay", "3600"}, {"PreActionDeadlineBehavior", "ForceToRun"}};
  const ActionSettings old = Read(legacy, nullptr, false);
  EXPECT_EQ(old.PreActionDeadlineBehavior, 1u);
  EXPECT_EQ(old.PreActionDeadlineInterval, 8u);
  EXPECT_EQ(old.PostActionDeadlineBehavior, 0u);

  Fields versioned = legacy;
  versioned.emplace_back("CreationORVVersion", "7.0");
  EXPECT_EQ(Read(versioned, nullptr, false).PreActionDeadlineBehavior, 0u);
  versioned.back().second = "6.9.9.9";
  EXPECT_EQ(Read(versioned, nullptr, false).PreActionDeadlineBehavior, 1u);
}

TEST(ActionSettingsFields, RefusedValues) {
  EXPECT_THROW(Read({{"ActiveUserRelevance", "maybe"}}), UnknownActiveUserRequirement);
  EXPECT_THROW(Read({{"ActiveUserType", "Some"}}), UnknownActiveUserType);
  EXPECT_THROW(Read({{"PostActionDeadlineBehavior", "Later"}}), UnknownActionDeadlineBehavior);
  EXPECT_THROW(Read({{"TimeRange", "08:30 17:0"}}), NotANumeral);
  EXPECT_THROW(Read({{"TryCount", "x"}}), NotANumeral);
  EXPECT_THROW(Read({{"UIGroups", "<D><UIGroupConstraints><UserGroup/></UIGroupConstraints></D>"}}),
               RequirementFailure);
}

}  // namespace
