#include "Shared/Store/Actions/ActionsRowParameters.h"

#include "Shared/Database/ODBCInputParameters.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/SQLTimestamp.h"
#include "Shared/Store/Actions/Action.h"

const ActionsColumn ActionsColumns[ActionsColumnCount] = {
    {"ID", "integer"},
    {"IsDeleted", "smallint"},
    {"SiteID", "bigint"},
    {"Type", "integer"},
    {"ParentID", "integer"},
    {"IsSubscription", "integer"},
    {"IsSetting", "integer"},
    {"IsStopped", "smallint"},
    {"ExpirationTime", "timestamp"},
    {"StoppedAt", "timestamp"},
    {"StoppedBy", "integer"},
    {"Name", "varchar(1024)"},
    {"CreatorID", "integer"},
    {"CreationTime", "timestamp"},
    {"TargetingMethod", "smallint"},
    {"TargetingRelevance", "clob(2G)"},
    {"TargetingProperties", "clob(2G)"},
    {"SourceSiteURL", "varchar(1024)"},
    {"SourceSiteID", "bigint"},
    {"SourceContentID", "integer"},
    {"SourceSiteName", "varchar(1024)"},
    {"SourceContentName", "varchar(1024)"},
    {"Relevance", "clob(2G)"},
    {"HasSecureParameters", "smallint"},
    {"ScriptType", "smallint"},
    {"Script", "clob(2G)"},
    {"SuccessCriteriaType", "smallint"},
    {"SuccessCriteriaCustomRelevance", "clob(2G)"},
    {"TimeZone", "smallint"},
    {"TimeRangeStart", "time"},
    {"TimeRangeEnd", "time"},
    {"HasDayOfWeekConstraint", "smallint"},
    {"DayOfWeekSun", "smallint"},
    {"DayOfWeekMon", "smallint"},
    {"DayOfWeekTue", "smallint"},
    {"DayOfWeekWed", "smallint"},
    {"DayOfWeekThu", "smallint"},
    {"DayOfWeekFri", "smallint"},
    {"DayOfWeekSat", "smallint"},
    {"HasPropertyConstraint", "smallint"},
    {"PropertyName", "clob(2G)"},
    {"PropertyRelation", "smallint"},
    {"PropertyValue", "clob(2G)"},
    {"Retry", "smallint"},
    {"RetryLimit", "integer"},
    {"RetryBehavior", "smallint"},
    {"RetryIntervalMinutes", "integer"},
    {"Reapply", "smallint"},
    {"ReapplyLimit", "integer"},
    {"ReapplyBehavior", "integer"},
    {"ReapplyIntervalMinutes", "integer"},
    {"PrecacheDownload", "smallint"},
    {"TemporalDistributionMinutes", "integer"},
    {"ContinueOnErrors", "smallint"},
    {"UserRequirement", "smallint"},
    {"UserType", "smallint"},
    {"PreActionShowUI", "smallint"},
    {"PreActionTitle", "clob(2G)"},
    {"PreActionText", "clob(2G)"},
    {"PreActionAskToSaveWork", "smallint"},
    {"PreActionAllowViewScript", "smallint"},
    {"PreActionAllowCancel", "smallint"},
    {"PreActionDeadlineType", "integer"},
    {"PreActionDeadlineIntervalMinutes", "integer"},
    {"PreActionDeadlineBehavior", "smallint"},
    {"PreActionShowConfirmation", "smallint"},
    {"PreActionShowConfirmationText", "clob(2G)"},
    {"ShowRunningMessage", "smallint"},
    {"RunningMessageText", "clob(2G)"},
    {"IsOffer", "smallint"},
    {"OfferNotify", "smallint"},
    {"OfferTitle", "clob(2G)"},
    {"OfferDescription", "clob(2G)"},
    {"PostActionBehavior", "smallint"},
    {"PostActionMessageTitle", "clob(2G)"},
    {"PostActionMessageText", "clob(2G)"},
    {"PostActionAllowCancel", "smallint"},
    {"PostActionDeadlineBehavior", "smallint"},
    {"PostActionDeadlineIntervalMinutes", "integer"},
    {"InceptionTime", "timestamp"},
    {"StartDate", "date"},
    {"StartTime", "time"},
    {"EndDate", "date"},
    {"EndTime", "time"},
    {"PreActionDeadlineDate", "date"},
    {"PreActionDeadlineTime", "time"},
};

namespace {

void BindTimestamp(ODBCStatement& statement, SQLUSMALLINT parameter, SQL_TIMESTAMP_STRUCT& value,
                   SQLLEN* indicator) {
  statement.CheckResult(SQLBindParameter(statement.GetHandle(), parameter, SQL_PARAM_INPUT, SQL_C_TIMESTAMP,
                                         SQL_TIMESTAMP, 19, 3, &value, 0, indicator));
}

SQL_TIMESTAMP_STRUCT UniversalTimestamp(DateTime time) {
  time.SetZone(TimeZone(0));
  return SQLTimestampFromDateTime(time);
}

void BindOptionalTimestamp(ODBCStatement& statement, SQLUSMALLINT parameter, const std::optional<DateTime>& time,
                           SQL_TIMESTAMP_STRUCT& value, SQLLEN& indicator) {
  if (time) {
    value = UniversalTimestamp(*time);
    indicator = 0;
  } else {
    value = {};
    indicator = SQL_NULL_DATA;
  }
  BindTimestamp(statement, parameter, value, &indicator);
}

// The ACTIONS TargetingMethod column: 1 computer IDs, 2 a property, 3 names;
// the other shapes are stored as 0.
std::int16_t ActionsRowTargetingMethod(TargetingMethod method) noexcept {
  switch (method) {
    case ByComputerID: return 1;
    case ByProperty: return 2;
    case ByComputerName: return 3;
    case Untargeted:
    case ByRelevance:
    case ByAutoGroup:
    case ByGroupSet: return 0;
  }
  return 0;
}

}  // namespace

std::int16_t GetActionScriptType(UTF8Ref mimeType) noexcept {
  if (mimeType == UTF8Ref("application/x-AppleScript")) return 1;
  if (mimeType == UTF8Ref("application/x-sh")) return 2;
  if (mimeType == UTF8Ref("text/x-uri")) return 3;
  return 0;
}

std::int32_t ActionsRowType(std::uint32_t kind) noexcept {
  switch (kind) {
    case GroupStartActionKind: return PreGroupActionKind;
    case PreGroupActionKind: return GroupStartActionKind;
    case GroupEndActionKind: return PostGroupActionKind;
    case PostGroupActionKind: return GroupEndActionKind;
    default: return kind <= SubscriptionActionKind ? static_cast<std::int32_t>(kind) : 0;
  }
}

void BindActionsRowParameters(ODBCStatement& statement, const Action& action, std::int32_t issuerID,
                              std::int32_t stopperID, std::optional<std::uint64_t> sourceSiteID,
                              ActionsRowParameters& record, SQLUSMALLINT& number) {
  record.type = ActionsRowType(action.Kind());
  BindInputParameter(statement, number++, record.type, nullptr);

  const std::uint32_t stopMark = action.StopMarkValue();
  record.parentID = static_cast<std::int32_t>(stopMark);
  record.parentIDIndicator = stopMark == 0 || stopMark == Action::StopMark ? SQL_NULL_DATA : 0;
  BindInputParameter(statement, number++, record.parentID, &record.parentIDIndicator);

  record.isSubscription = action.Kind() == SubscriptionActionKind ? 1 : 0;
  BindInputParameter(statement, number++, record.isSubscription, nullptr);
  record.isSetting = action.IsLockAction() ? 1 : 0;
  BindInputParameter(statement, number++, record.isSetting, nullptr);
  record.isStopped = action.GetStatus() == ActionStopped ? 1 : 0;
  BindInputParameter(statement, number++, record.isStopped);

  BindOptionalTimestamp(statement, number++, action.GetExpirationTime(), record.expirationTime,
                        record.expirationTimeIndicator);
  std::optional<DateTime> stoppedAt;
  if (action.StoppedAt()) stoppedAt = DateTime(*action.StoppedAt(), TimeZone(0));
  BindOptionalTimestamp(statement, number++, stoppedAt, record.stoppedAt, record.stoppedAtIndicator);

  record.stoppedBy = stopperID;
  record.stoppedByIndicator = stopperID == 0 ? SQL_NULL_DATA : 0;
  BindInputParameter(statement, number++, record.stoppedBy, &record.stoppedByIndicator);

  record.name.Bind(statement, number++, action.Name(), false);
  record.creatorID = issuerID;
  BindInputParameter(statement, number++, record.creatorID, nullptr);
  record.creationTime = UniversalTimestamp(action.Issuer().TimeIssued());
  BindTimestamp(statement, number++, record.creationTime, nullptr);

  const TargetingFields& targeting = action.Targeting();
  record.targetingMethod = ActionsRowTargetingMethod(targeting.TargetingMethod());
  BindInputParameter(statement, number++, record.targetingMethod);
  if (record.targetingMethod == 2 || record.targetingMethod == 3) {
    const PendingFieldText relevance = targeting.GetTargetRelevance();
    record.targetingRelevance.Bind(statement, number++, relevance.Ref());
  } else {
    record.targetingRelevance.BindNull(statement, number++);
  }
  if (record.targetingMethod == 2)
    record.targetingProperties.Bind(statement, number++, targeting.GetTargetPaths().Ref());
  else
    record.targetingProperties.BindNull(statement, number++);

  // A source site identifier is stored whenever the caller found one; the
  // other source columns only for an action with a source.
  const bool hasSource = action.HasSource();
  record.sourceSiteURL.Bind(statement, number++, hasSource ? action.SourceSiteURL() : UTF8Ref(""), !hasSource);
  record.sourceSiteID = sourceSiteID ? static_cast<std::int64_t>(*sourceSiteID) : 0;
  record.sourceSiteIDIndicator = sourceSiteID ? 0 : SQL_NULL_DATA;
  BindInputParameter(statement, number++, record.sourceSiteID, &record.sourceSiteIDIndicator);
  record.sourceContentID = static_cast<std::int32_t>(action.SourceContentID());
  record.sourceContentIDIndicator = hasSource ? 0 : SQL_NULL_DATA;
  BindInputParameter(statement, number++, record.sourceContentID, &record.sourceContentIDIndicator);
  record.sourceSiteName.Bind(statement, number++, hasSource ? action.SourceSiteName() : UTF8Ref(""), !hasSource);
  record.sourceContentName.Bind(statement, number++, hasSource ? action.SourceContentName() : UTF8Ref(""),
                                !hasSource);

  record.relevance.Bind(statement, number++, action.GetRelevanceText().Ref());
  record.hasSecureParameters = action.HasSecureParameters() ? 1 : 0;
  BindInputParameter(statement, number++, record.hasSecureParameters);
  record.scriptType = GetActionScriptType(action.Script().MIMEType.Ref());
  BindInputParameter(statement, number++, record.scriptType);
  record.script.Bind(statement, number++, action.Script().Script.Ref());

  const SuccessCriteria& criteria = action.SuccessCriteria();
  record.successCriteriaType = static_cast<std::int16_t>(criteria.Choice);
  BindInputParameter(statement, number++, record.successCriteriaType);
  if (criteria.Choice == SuccessCriteria::CustomRelevance)
    record.successCriteriaRelevance.Bind(statement, number++, criteria.Relevance.Ref());
  else
    record.successCriteriaRelevance.BindNull(statement, number++);

  BindActionSettingsParameters(statement, action.Settings(), action.ReferenceTime(), record.settings, number);
}
