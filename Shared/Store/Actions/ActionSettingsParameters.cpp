#include "Shared/Store/Actions/ActionSettingsParameters.h"

#include "Shared/Database/SQLTimestamp.h"
#include "Shared/Portable/Dates/DateFormatting.h"
#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Store/Actions/ActionMessageTimeInterval.h"
#include "Shared/Store/Actions/ActionSettings.h"

#include <cstring>

namespace {

constexpr std::int64_t MicrosecondsPerMinute = 60000000;
constexpr std::int64_t MicrosecondsPerSecond = 1000000;

std::int32_t IntervalMinutes(std::uint32_t code) noexcept {
  return static_cast<std::int32_t>(IntervalCodeToDuration(code) / MicrosecondsPerMinute);
}

// 1 or 2 kept, anything else 0.
std::int16_t NormalisedCode(std::uint32_t code) noexcept {
  return static_cast<std::int16_t>(code == 1 || code == 2 ? code : 0);
}

// Times of the settings are calendar readings from the reference time: its
// zone does not move them.
DateTime SettingsTime(const DateTime& referenceTime, std::int64_t offset) {
  return DateTime(referenceTime.date, referenceTime.time, TimeZone()).PlusSeconds(offset / MicrosecondsPerSecond);
}

}  // namespace

void SettingsParameters::Reset() noexcept {
  smallIntsUsed_ = 0;
  integersUsed_ = 0;
  textsUsed_ = 0;
  timestampUsed_ = false;
}

void SettingsParameters::BindFlag(ODBCStatement& statement, SQLUSMALLINT parameter, bool flag) {
  BindSmallInt(statement, parameter, flag ? 1 : 0);
}

void SettingsParameters::BindSmallInt(ODBCStatement& statement, SQLUSMALLINT parameter, std::int16_t value,
                                      bool isNull) {
  ORV_REQUIRE(smallIntsUsed_ < SmallIntSlots);
  const std::size_t slot = smallIntsUsed_++;
  smallInts_[slot] = isNull ? 0 : value;
  smallIntIndicators_[slot] = isNull ? SQL_NULL_DATA : 0;
  statement.CheckResult(SQLBindParameter(statement.GetHandle(), parameter, SQL_PARAM_INPUT, SQL_C_SSHORT,
                                         SQL_SMALLINT, 0, 0, &smallInts_[slot], 0, &smallIntIndicators_[slot]));
}

void SettingsParameters::BindInteger(ODBCStatement& statement, SQLUSMALLINT parameter, std::int32_t value,
                                     bool isNull) {
  ORV_REQUIRE(integersUsed_ < IntegerSlots);
  const std::size_t slot = integersUsed_++;
  integers_[slot] = isNull ? 0 : value;
  integerIndicators_[slot] = isNull ? SQL_NULL_DATA : 0;
  statement.CheckResult(SQLBindParameter(statement.GetHandle(), parameter, SQL_PARAM_INPUT, SQL_C_SLONG,
                                         SQL_INTEGER, 0, 0, &integers_[slot], 0, &integerIndicators_[slot]));
}

void SettingsParameters::BindText(ODBCStatement& statement, SQLUSMALLINT parameter, UTF8Ref text, bool isNull) {
  ORV_REQUIRE(textsUsed_ < TextSlots);
  WideStringParameter& slot = texts_[textsUsed_++];
  if (isNull)
    slot.BindNull(statement, parameter);
  else
    slot.Bind(statement, parameter, text);
}

void SettingsParameters::BindTimestamp(ODBCStatement& statement, SQLUSMALLINT parameter, const DateTime& time,
                                       bool isNull) {
  ORV_REQUIRE(!timestampUsed_);
  timestampUsed_ = true;
  timestamp_ = isNull ? SQL_TIMESTAMP_STRUCT{} : SQLTimestampFromDateTime(time);
  timestampIndicator_ = isNull ? SQL_NULL_DATA : 0;
  statement.CheckResult(SQLBindParameter(statement.GetHandle(), parameter, SQL_PARAM_INPUT, SQL_C_TIMESTAMP,
                                         SQL_TIMESTAMP, 23, 3, &timestamp_, 0, &timestampIndicator_));
}

void BindSettingsConstraintParameters(ODBCStatement& statement, const ActionSettings& settings,
                                      SettingsParameters& record, SQLUSMALLINT& number) {
  const ActionSettings& s = settings;
  record.BindFlag(statement, number++, s.UTCTimeZone == 1);
  record.BindText(statement, number++, FormatTimeOfDay(s.TimeRangeStart).Ref(), !s.HasTimeRange);
  record.BindText(statement, number++, FormatTimeOfDay(s.TimeRangeEnd).Ref(), !s.HasTimeRange);
  record.BindFlag(statement, number++, s.HasDayOfWeekConstraint);
  for (std::int32_t day = 0; day < 7; ++day)
    record.BindFlag(statement, number++, !s.HasDayOfWeekConstraint || s.DaysOfWeek.contains(day));

  record.BindFlag(statement, number++, s.HasWhose);
  record.BindText(statement, number++, s.WhoseHeadingName.Ref(), !s.HasWhose);
  record.BindSmallInt(statement, number++, static_cast<std::int16_t>(s.WhoseRelationCode()), !s.HasWhose);
  record.BindText(statement, number++, s.WhoseValue.Ref(), !s.HasWhose);

  record.BindFlag(statement, number++, s.Retry);
  record.BindInteger(statement, number++, static_cast<std::int32_t>(s.RetryCount));
  record.BindSmallInt(statement, number++, s.RetryWaitBehavior == 1 ? 1 : 0);
  record.BindInteger(statement, number++, IntervalMinutes(s.RetryDelay));

  record.BindFlag(statement, number++, s.Reapply);
  record.BindInteger(statement, number++, static_cast<std::int32_t>(s.ReapplyLimit), !s.HasReapplyLimit);
  // 1 reapplies whenever the action is relevant again.
  record.BindInteger(statement, number++, s.ReapplyMode == 0 ? 1 : 0);
  record.BindInteger(statement, number++, IntervalMinutes(s.ReapplyInterval));

  record.BindFlag(statement, number++, s.PreActionCacheDownload);
  record.BindInteger(statement, number++,
                     static_cast<std::int32_t>(s.TemporalDistributionPeriod / MicrosecondsPerMinute),
                     !s.HasTemporalDistribution);
  record.BindFlag(statement, number++, s.ContinueOnErrors);
  record.BindSmallInt(statement, number++, NormalisedCode(s.ActiveUserRelevance));
  record.BindSmallInt(statement, number++, NormalisedCode(s.ActiveUserType));

  record.BindFlag(statement, number++, s.ShowMessage);
  record.BindText(statement, number++, s.MessageTitle.Ref(), !s.ShowMessage);
  record.BindText(statement, number++, s.MessageText.Ref(), !s.ShowMessage);
  record.BindFlag(statement, number++, s.PreActionAskToSaveWork);
  record.BindFlag(statement, number++, s.ShowActionButton);
  record.BindFlag(statement, number++, s.CancelButton);
  record.BindInteger(statement, number++, s.PreActionDeadlineFixed ? 1 : 0);
  record.BindInteger(statement, number++, IntervalMinutes(s.PreActionDeadlineInterval));
  record.BindSmallInt(statement, number++, s.PreActionDeadlineBehavior == 1 ? 1 : 0);
  record.BindFlag(statement, number++, s.HasPreActionConfirmation);
  record.BindText(statement, number++, s.PreActionConfirmation.Ref(), !s.HasPreActionConfirmation);

  record.BindFlag(statement, number++, s.HasRunningMessage);
  record.BindText(statement, number++, s.RunningMessageText.Ref(), !s.HasRunningMessage);

  record.BindFlag(statement, number++, s.IsOffer);
  record.BindSmallInt(statement, number++, s.AnnounceOffer ? 1 : 0, !s.IsOffer);
  // The offer's category is its title column.
  record.BindText(statement, number++, s.OfferCategory.Ref(), !s.IsOffer);
  record.BindText(statement, number++, s.OfferDescriptionHTML.Ref(), !s.IsOffer);

  record.BindSmallInt(statement, number++, static_cast<std::int16_t>(s.PostActionBehaviorCode()));
  const auto bindOptionalText = [&](const std::optional<AutoUString<UTF8>>& text) {
    record.BindText(statement, number++, text ? text->Ref() : UTF8Ref(), !text);
  };
  bindOptionalText(s.RestartShutdownMessageTitle);
  bindOptionalText(s.RestartShutdownMessageText);
  record.BindFlag(statement, number++, s.RestartShutdownAllowCancel);
  record.BindSmallInt(statement, number++, s.PostActionDeadlineBehavior == 1 ? 1 : 0);
  record.BindInteger(statement, number++, IntervalMinutes(s.PostActionDeadlineInterval));
}

void BindActionSettingsParameters(ODBCStatement& statement, const ActionSettings& settings,
                                  const DateTime& referenceTime, SettingsParameters& record, SQLUSMALLINT& number) {
  record.Reset();
  BindSettingsConstraintParameters(statement, settings, record, number);

  const DateTime start = SettingsTime(referenceTime, settings.StartOffset);
  // A window in the client's local time may begin up to 12 hours earlier somewhere.
  const DateTime inception = settings.UTCTimeZone == 1 ? start : start.PlusSeconds(-43200);
  record.BindTimestamp(statement, number++, inception, !settings.HasStartTime);
  record.BindText(statement, number++, FormatDateISO(start.date).Ref(), !settings.HasStartTime);
  record.BindText(statement, number++, FormatTimeOfDay(start.time).Ref(), !settings.HasStartTime);

  const DateTime end = SettingsTime(referenceTime, settings.EndOffset);
  record.BindText(statement, number++, FormatDateISO(end.date).Ref(), !settings.HasEndTime);
  record.BindText(statement, number++, FormatTimeOfDay(end.time).Ref(), !settings.HasEndTime);

  const DateTime deadline = SettingsTime(referenceTime, settings.PreActionDeadlineOffset);
  record.BindText(statement, number++, FormatDateISO(deadline.date).Ref());
  record.BindText(statement, number++, FormatTimeOfDay(deadline.time).Ref());
}

void BindSettingsLockParameters(ODBCStatement& statement, const ActionSettingsLocks* locks,
                                SettingsParameters& record, SQLUSMALLINT& number) {
  const auto bind = [&](std::size_t lock) { record.BindFlag(statement, number++, locks && locks->Flags[lock]); };
  for (std::size_t lock = 0; lock <= 21; ++lock) bind(lock);
  for (std::size_t lock = 23; lock <= 31; ++lock) bind(lock);
  bind(33);
  bind(32);
}

void BindContentSettingsParameters(ODBCStatement& statement, const ActionSettings& settings,
                                   SettingsParameters& record, SQLUSMALLINT& number) {
  record.Reset();
  BindSettingsLockParameters(statement, settings.Locks ? &*settings.Locks : nullptr, record, number);
  BindSettingsConstraintParameters(statement, settings, record, number);
  record.BindInteger(statement, number++, static_cast<std::int32_t>(settings.StartOffset / MicrosecondsPerSecond),
                     !settings.HasStartTime);
  record.BindInteger(statement, number++, static_cast<std::int32_t>(settings.EndOffset / MicrosecondsPerSecond),
                     !settings.HasEndTime);
  record.BindInteger(statement, number++,
                     static_cast<std::int32_t>(settings.PreActionDeadlineOffset / MicrosecondsPerSecond));
}

void SetContentTargetVersion(ContentTargetRow& row, ConstData version) {
  if (version.Length() > ContentTargetRow::MaximumVersionBytes) throw ContentTargetVersionTooLong();
  if (version.Length() != 0) std::memcpy(row.Version.data(), version.begin, version.Length());
  row.VersionLength = static_cast<SQLLEN>(version.Length());
}

void BindContentTargetRowParameters(ODBCStatement& statement, ContentTargetRow& row) {
  const SQLHSTMT handle = statement.GetHandle();
  statement.CheckResult(SQLBindParameter(handle, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &row.ComputerID,
                                         0, nullptr));
  statement.CheckResult(SQLBindParameter(handle, 2, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &row.SiteID, 0,
                                         nullptr));
  statement.CheckResult(SQLBindParameter(handle, 3, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &row.ContentID,
                                         0, nullptr));
  statement.CheckResult(SQLBindParameter(handle, 4, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_VARBINARY,
                                         ContentTargetRow::MaximumVersionBytes, 0, row.Version.data(),
                                         static_cast<SQLLEN>(row.Version.size()), &row.VersionLength));
  statement.CheckResult(SQLBindParameter(handle, 5, SQL_PARAM_INPUT, SQL_C_UTINYINT, SQL_TINYINT, 0, 0,
                                         &row.IsContent, 0, nullptr));
}
