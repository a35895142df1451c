#include "RootServer/SortedLookupTables.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct TableCase {
  const char* name;
  const SortedNameTable<std::int32_t>& table;
  // Keys listed by code: key i has code firstCode + i, unless sameCode is set.
  std::vector<std::string> keys;
  std::int32_t firstCode;
  bool sameCode;
  std::int32_t defaultCode;
};

std::vector<TableCase> Tables() {
  return {
      {"time intervals", ActionMessageTimeIntervalTable(),
       {"1 minute", "2 minutes", "3 minutes", "4 minutes", "5 minutes", "10 minutes", "15 minutes", "30 minutes",
        "1 hour", "2 hours", "4 hours", "6 hours", "8 hours", "12 hours", "1 day", "2 days", "3 days", "5 days",
        "7 days", "15 days", "30 days"},
       0, false, 0},
      {"action settings locks", ActionSettingsLockNameTable(),
       {"preActionShowUILocked", "preActionTitleLocked", "preActionDescriptionLocked", "preActionAskToSaveWorkLocked",
        "preActionShowScriptLocked", "preActionAllowCancelLocked", "preActionDeadlineBehaviorLocked",
        "preActionShowConfirmationLocked", "activeUserRequirementLocked", "activeUserTypeLocked",
        "hasTimeRangeLocked", "hasStartTimeLocked", "hasEndTimeLocked", "hasDayOfWeekConstraintLocked",
        "hasWhoseLocked", "preActionCacheDownloadLocked", "reapplyLocked", "reapplyLimitLocked", "retryLocked",
        "retryWaitBehaviorLocked", "hasTemporalDistributionLocked", "hasRunningMessageLocked",
        "runningMessageTitleLocked", "runningMessageTextLocked", "continueOnErrorsLocked",
        "postActionBehaviorLocked", "postActionAllowCancelLocked", "postActionDeadlineLocked",
        "postActionMessageTitleLocked", "postActionMessageTextLocked", "isOfferLocked", "announceOfferLocked",
        "offerDescriptionHTMLLocked", "offerCategoryLocked"},
       0, false, 49},
      {"action settings", ActionSettingsNameTable(),
       {"ActiveUserRelevance", "CancelButton", "DaysOfWeek", "EndTime", "ForceRestartDelay", "ForceShutdownDelay",
        "MessagePostponementDelay", "MessageText", "MessageTimeoutDelay", "MessageTitle", "ReapplyInterval",
        "RestartAfterAction", "RestartShutdownAllowCancel", "RestartShutdownMessageText",
        "RestartShutdownMessageTitle", "RestartShutdownPostponeDelay", "RetryCount", "RetryDelay",
        "RetryDelayRelevance", "RunningMessageText", "ShowActionButton", "ShowMessage", "ShowRunningMessage",
        "ShutdownAfterAction", "StartTime", "TemporalDistributionPeriod", "TimeRange", "TryCount",
        "WhoseHeadingName", "WhoseRelation", "WhoseValue", "PreActionAskToSaveWork", "PreActionCacheDownload",
        "PreActionConfirmation", "PreActionDeadlineBehavior", "PreActionDeadlineInterval",
        "PreActionDeadlineOffsetSeconds", "PostActionDeadlineBehavior", "PostActionDeadlineInterval", "IsOffer",
        "AnnounceOffer", "OfferDescriptionHTML", "OfferCategory", "CreationORVVersion", "ActiveUserType", "UIGroups",
        "ContinueOnErrors", "UTCTimeZone", "ReferenceTime"},
       0, false, 49},
      {"analysis template headers", AnalysisTemplateHeaderTable(),
       {"content-type", "subject", "x-property-id", "x-relevance-evaluation-period", "x-keep-statistics"}, 1, false,
       0},
      {"raw value fields", RawValueFieldNames(),
       {"ActionSettings", "BaselineSettings", "ComponentsXML", "GroupSpecificationXML", "SuccessCriteria"}, 1, true,
       0},
      {"site types", SiteTypeNameTable(), {"external", "custom", "operator", "master"}, 1, false, 0},
  };
}

// Binary search needs strictly ascending keys; every listed key must find its
// code, and the table must hold nothing else.
TEST(SortedLookupTables, EveryTableIsSortedAndMapsItsKeysToTheirCodes) {
  for (const TableCase& t : Tables()) {
    EXPECT_EQ(t.table.Size(), t.keys.size()) << t.name;
    for (const auto* row = t.table.begin(); row + 1 < t.table.end(); ++row)
      EXPECT_LT(CompareCStringToData(row->key, ConstData(std::string_view(row[1].key))), 0)
          << t.name << ": " << row->key;
    for (std::size_t i = 0; i < t.keys.size(); ++i) {
      const std::int32_t code = t.sameCode ? t.firstCode : t.firstCode + static_cast<std::int32_t>(i);
      EXPECT_EQ(t.table.Find(UTF8Ref(t.keys[i])), code) << t.name << ": " << t.keys[i];
    }
    EXPECT_EQ(t.table.Default(), t.defaultCode) << t.name;
    EXPECT_EQ(t.table.Find(UTF8Ref("")), t.defaultCode) << t.name;
  }
}

TEST(SortedLookupTables, KeysMatchBytewise) {
  const auto& intervals = ActionMessageTimeIntervalTable();
  EXPECT_EQ(intervals.Find(UTF8Ref("1 hour")), 8);
  EXPECT_EQ(intervals.Find(UTF8Ref("1 Hour")), 0);
  EXPECT_EQ(intervals.Find(UTF8Ref("1 hour ")), 0);
  EXPECT_EQ(intervals.Find(UTF8Ref("2 hours")), 9);
  EXPECT_EQ(AnalysisTemplateHeaderTable().Find(UTF8Ref("Subject")), 0);
  EXPECT_EQ(ActionSettingsNameTable().Find(UTF8Ref("reapplyInterval")), 49);
}

}  // namespace
