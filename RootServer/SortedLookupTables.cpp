#include "RootServer/SortedLookupTables.h"

namespace {

using Row = SortedNameRow<std::int32_t>;

// Every table below stands in ascending byte order of its keys.

constexpr Row TimeIntervalRows[] = {
    {"1 day", 14},     {"1 hour", 8},     {"1 minute", 0},    {"10 minutes", 5}, {"12 hours", 13}, {"15 days", 19},
    {"15 minutes", 6}, {"2 days", 15},    {"2 hours", 9},     {"2 minutes", 1},  {"3 days", 16},   {"3 minutes", 2},
    {"30 days", 20},   {"30 minutes", 7}, {"4 hours", 10},    {"4 minutes", 3},  {"5 days", 17},   {"5 minutes", 4},
    {"6 hours", 11},   {"7 days", 18},    {"8 hours", 12},    {nullptr, 0},
};

constexpr Row LockNameRows[] = {
    {"activeUserRequirementLocked", 8},
    {"activeUserTypeLocked", 9},
    {"announceOfferLocked", 31},
    {"continueOnErrorsLocked", 24},
    {"hasDayOfWeekConstraintLocked", 13},
    {"hasEndTimeLocked", 12},
    {"hasRunningMessageLocked", 21},
    {"hasStartTimeLocked", 11},
    {"hasTemporalDistributionLocked", 20},
    {"hasTimeRangeLocked", 10},
    {"hasWhoseLocked", 14},
    {"isOfferLocked", 30},
    {"offerCategoryLocked", 33},
    {"offerDescriptionHTMLLocked", 32},
    {"postActionAllowCancelLocked", 26},
    {"postActionBehaviorLocked", 25},
    {"postActionDeadlineLocked", 27},
    {"postActionMessageTextLocked", 29},
    {"postActionMessageTitleLocked", 28},
    {"preActionAllowCancelLocked", 5},
    {"preActionAskToSaveWorkLocked", 3},
    {"preActionCacheDownloadLocked", 15},
    {"preActionDeadlineBehaviorLocked", 6},
    {"preActionDescriptionLocked", 2},
    {"preActionShowConfirmationLocked", 7},
    {"preActionShowScriptLocked", 4},
    {"preActionShowUILocked", 0},
    {"preActionTitleLocked", 1},
    {"reapplyLimitLocked", 17},
    {"reapplyLocked", 16},
    {"retryLocked", 18},
    {"retryWaitBehaviorLocked", 19},
    {"runningMessageTextLocked", 23},
    {"runningMessageTitleLocked", 22},
    {nullptr, 49},
};

constexpr Row SettingNameRows[] = {
    {"ActiveUserRelevance", 0},
    {"ActiveUserType", 44},
    {"AnnounceOffer", 40},
    {"CancelButton", 1},
    {"ContinueOnErrors", 46},
    {"CreationORVVersion", 43},
    {"DaysOfWeek", 2},
    {"EndTime", 3},
    {"ForceRestartDelay", 4},
    {"ForceShutdownDelay", 5},
    {"IsOffer", 39},
    {"MessagePostponementDelay", 6},
    {"MessageText", 7},
    {"MessageTimeoutDelay", 8},
    {"MessageTitle", 9},
    {"OfferCategory", 42},
    {"OfferDescriptionHTML", 41},
    {"PostActionDeadlineBehavior", 37},
    {"PostActionDeadlineInterval", 38},
    {"PreActionAskToSaveWork", 31},
    {"PreActionCacheDownload", 32},
    {"PreActionConfirmation", 33},
    {"PreActionDeadlineBehavior", 34},
    {"PreActionDeadlineInterval", 35},
    {"PreActionDeadlineOffsetSeconds", 36},
    {"ReapplyInterval", 10},
    {"ReferenceTime", 48},
    {"RestartAfterAction", 11},
    {"RestartShutdownAllowCancel", 12},
    {"RestartShutdownMessageText", 13},
    {"RestartShutdownMessageTitle", 14},
    {"RestartShutdownPostponeDelay", 15},
    {"RetryCount", 16},
    {"RetryDelay", 17},
    {"RetryDelayRelevance", 18},
    {"RunningMessageText", 19},
    {"ShowActionButton", 20},
    {"ShowMessage", 21},
    {"ShowRunningMessage", 22},
    {"ShutdownAfterAction", 23},
    {"StartTime", 24},
    {"TemporalDistributionPeriod", 25},
    {"TimeRange", 26},
    {"TryCount", 27},
    {"UIGroups", 45},
    {"UTCTimeZone", 47},
    {"WhoseHeadingName", 28},
    {"WhoseRelation", 29},
    {"WhoseValue", 30},
    {nullptr, 49},
};

constexpr Row TemplateHeaderRows[] = {
    {"content-type", 1}, {"subject", 2}, {"x-keep-statistics", 5}, {"x-property-id", 3},
    {"x-relevance-evaluation-period", 4}, {nullptr, 0},
};

constexpr Row RawValueFieldRows[] = {
    {"ActionSettings", 1}, {"BaselineSettings", 1}, {"ComponentsXML", 1}, {"GroupSpecificationXML", 1},
    {"SuccessCriteria", 1}, {nullptr, 0},
};

constexpr Row SiteTypeRows[] = {
    {"custom", 2}, {"external", 1}, {"master", 4}, {"operator", 3}, {nullptr, 0},
};

}  // namespace

const SortedNameTable<std::int32_t>& ActionMessageTimeIntervalTable() noexcept {
  static const SortedNameTable<std::int32_t> table(TimeIntervalRows);
  return table;
}

const SortedNameTable<std::int32_t>& ActionSettingsLockNameTable() noexcept {
  static const SortedNameTable<std::int32_t> table(LockNameRows);
  return table;
}

const SortedNameTable<std::int32_t>& ActionSettingsNameTable() noexcept {
  static const SortedNameTable<std::int32_t> table(SettingNameRows);
  return table;
}

const SortedNameTable<std::int32_t>& AnalysisTemplateHeaderTable() noexcept {
  static const SortedNameTable<std::int32_t> table(TemplateHeaderRows);
  return table;
}

const SortedNameTable<std::int32_t>& RawValueFieldNames() noexcept {
  static const SortedNameTable<std::int32_t> table(RawValueFieldRows);
  return table;
}

const SortedNameTable<std::int32_t>& SiteTypeNameTable() noexcept {
  static const SortedNameTable<std::int32_t> table(SiteTypeRows);
  return table;
}
