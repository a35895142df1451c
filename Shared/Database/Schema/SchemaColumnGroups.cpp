#include "Shared/Database/Schema/SchemaColumnGroups.h"

#include <utility>

using namespace SchemaTypes;

std::vector<SchemaColumn> JoinColumns(std::initializer_list<std::vector<SchemaColumn>> parts) {
  std::vector<SchemaColumn> columns;
  for (const std::vector<SchemaColumn>& part : parts) columns.insert(columns.end(), part.begin(), part.end());
  return columns;
}

std::vector<SchemaColumn> WithReplication(ManyVersionDefault manyVersionDefault, std::vector<SchemaColumn> columns,
                                          std::uint32_t manyVersionLength) {
  return JoinColumns({std::move(columns),
                      {
                          {"Sequence", RowVersion, NotNull},
                          {"ManyVersion", VarBinary(manyVersionLength), NotNull,
                           manyVersionDefault == ManyVersionDefault::Zero ? "0" : std::string_view{}},
                          {"OriginServerID", TinyInt, Null},
                          {"OriginSequence", Binary(8), Null},
                      }});
}

std::vector<SchemaColumn> WithOrigin(std::vector<SchemaColumn> columns) {
  return JoinColumns({std::move(columns),
                      {
                          {"Sequence", RowVersion, NotNull},
                          {"OriginServerID", TinyInt, Null},
                          {"OriginSequence", Binary(8), Null},
                      }});
}

std::vector<SchemaColumn> CommentColumns(std::vector<SchemaColumn> subjectKey) {
  return JoinColumns({
      WithOrigin(JoinColumns({
          std::move(subjectKey),
          {
              SchemaColumn{"CommentTime", DateTime, NotNull, "GETUTCDATE()"}.ReldaNoDefault(),
              {"UserID", Integer, Null},
              {"Comment", NVarCharMax, NotNull},
              {"IsDeleted", TinyInt, NotNull, "0"},
          },
      })),
      {{"RowID", Integer, NotNull}},
  });
}

std::vector<SchemaColumn> UserGroupColumns(std::vector<SchemaColumn> ownerKey) {
  return JoinColumns({
      std::move(ownerKey),
      {
          {"RowID", Integer, NotNull},
          {"Type", TinyInt, NotNull},
          {"Name", NVarChar(1024), Null},
          {"SID", NVarChar(1024), Null},
          {"Sequence", RowVersion, NotNull},
      },
  });
}

std::vector<SchemaColumn> PresetColumns() {
  return WithReplication(ManyVersionDefault::Zero, {
      {"PresetID", Integer, NotNull},
      {"UserID", Integer, Null},
      {"IsPrivate", TinyInt, NotNull},
      {"PresetName", NVarChar(512), NotNull},
      {"PresetData", Image, NotNull},
      {"IsDeleted", TinyInt, NotNull, "0"},
  });
}

std::vector<SchemaColumn> DayOfWeekColumns() {
  return {
      {"DayOfWeekSun", TinyInt, NotNull},
      {"DayOfWeekMon", TinyInt, NotNull},
      {"DayOfWeekTue", TinyInt, NotNull},
      {"DayOfWeekWed", TinyInt, NotNull},
      {"DayOfWeekThu", TinyInt, NotNull},
      {"DayOfWeekFri", TinyInt, NotNull},
      {"DayOfWeekSat", TinyInt, NotNull},
  };
}

std::vector<SchemaColumn> ActionConstraintColumns() {
  return JoinColumns({
      {
          {"TimeRangeStart", Time, Null},
          {"TimeRangeEnd", Time, Null},
          {"HasDayOfWeekConstraint", TinyInt, NotNull},
      },
      DayOfWeekColumns(),
      {
          {"HasPropertyConstraint", TinyInt, NotNull},
          {"PropertyName", NVarCharMax, Null},
          {"PropertyRelation", TinyInt, Null},
          {"PropertyValue", NVarCharMax, Null},
          {"Retry", TinyInt, NotNull},
          {"RetryLimit", Integer, NotNull},
          {"RetryBehavior", TinyInt, NotNull},
          {"RetryIntervalMinutes", Integer, NotNull},
          {"Reapply", TinyInt, NotNull},
          {"ReapplyLimit", Integer, Null},
          {"ReapplyBehavior", Integer, NotNull},
          {"ReapplyIntervalMinutes", Integer, NotNull},
          {"PrecacheDownload", TinyInt, NotNull},
          {"TemporalDistributionMinutes", Integer, Null},
          {"ContinueOnErrors", TinyInt, NotNull},
          {"UserRequirement", TinyInt, NotNull},
          {"UserType", TinyInt, NotNull},
          {"PreActionShowUI", TinyInt, NotNull},
          {"PreActionTitle", NVarCharMax, Null},
          {"PreActionText", NVarCharMax, Null},
          {"PreActionAskToSaveWork", TinyInt, NotNull},
          {"PreActionAllowViewScript", TinyInt, NotNull},
          {"PreActionAllowCancel", TinyInt, NotNull},
          {"PreActionDeadlineType", Integer, NotNull},
          {"PreActionDeadlineIntervalMinutes", Integer, NotNull},
      },
  });
}

std::vector<SchemaColumn> ActionMessageColumns() {
  return {
      {"PreActionDeadlineBehavior", TinyInt, NotNull},
      {"PreActionShowConfirmation", TinyInt, NotNull},
      {"PreActionShowConfirmationText", NVarCharMax, Null},
      {"ShowRunningMessage", TinyInt, NotNull},
      {"RunningMessageText", NVarCharMax, Null},
      {"IsOffer", TinyInt, NotNull},
      {"OfferNotify", TinyInt, Null},
      {"OfferTitle", NVarCharMax, Null},
      {"OfferDescription", NVarCharMax, Null},
      {"PostActionBehavior", TinyInt, NotNull},
      {"PostActionMessageTitle", NVarCharMax, Null},
      {"PostActionMessageText", NVarCharMax, Null},
      {"PostActionAllowCancel", TinyInt, NotNull},
      {"PostActionDeadlineBehavior", TinyInt, NotNull},
      {"PostActionDeadlineIntervalMinutes", Integer, NotNull},
  };
}
