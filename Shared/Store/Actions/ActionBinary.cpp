#include "Shared/Store/Actions/ActionBinary.h"

#include "Shared/Database/Interface/TargetingBinary.h"
#include "Shared/Portable/Binary/BinaryValueEncoding.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Sites/IssuingFields.h"
#include "Shared/Store/Actions/Action.h"
#include "Shared/Store/Actions/BinaryCollections.h"

namespace {

void WriteDateRange(DataWriter& writer, const std::optional<DateRange>& range) {
  WriteBool(writer, !range);
  if (!range) return;
  WriteDate(writer, range->Start);
  WriteDate(writer, range->End);
}

}  // namespace

void WriteActionSettingsBinary(DataWriter& writer, const ActionSettings& settings) {
  const ActionSettings& s = settings;
  WriteBool(writer, !s.Locks);
  if (s.Locks) WriteFlagBlockBinary(writer, *s.Locks);

  WriteBool(writer, s.ShowMessage);
  WriteSizedUString(writer, s.MessageTitle.Ref());
  WriteSizedUString(writer, s.MessageText.Ref());
  WriteBool(writer, s.PreActionAskToSaveWork);
  WriteBool(writer, s.ShowActionButton);
  WriteBool(writer, s.CancelButton);
  WriteUint8(writer, s.PreActionDeadlineBehavior);
  // The deadline type: 0 an interval after the message is shown, 1 a fixed time.
  WriteUint8(writer, static_cast<std::uint8_t>(s.PreActionDeadlineFixed ? 1 : 0));
  if (s.PreActionDeadlineFixed)
    WriteUint64(writer, static_cast<std::uint64_t>(s.PreActionDeadlineOffset));
  else
    WriteUint8(writer, s.PreActionDeadlineInterval);
  WriteBool(writer, s.HasPreActionConfirmation);
  WriteSizedUString(writer, s.PreActionConfirmation.Ref());
  WriteOptionalByteBinary(writer, s.MessagePostponementDelay);
  WriteOptionalByteBinary(writer, s.MessageTimeoutDelay);

  WriteUint8(writer, s.ActiveUserRelevance);
  WriteUint8(writer, s.ActiveUserType);
  WriteUserRequirementEntriesBinary(writer, s.UIGroups);

  WriteBool(writer, s.HasTimeRange);
  WriteTimeOfDay(writer, s.TimeRangeStart);
  WriteTimeOfDay(writer, s.TimeRangeEnd);
  WriteBool(writer, s.HasStartTime);
  WriteUint64(writer, static_cast<std::uint64_t>(s.StartOffset));
  WriteBool(writer, s.HasEndTime);
  WriteUint64(writer, static_cast<std::uint64_t>(s.EndOffset));
  WriteBool(writer, s.HasDayOfWeekConstraint);
  WriteInt32SetBinary(writer, s.DaysOfWeek);

  WriteBool(writer, s.HasWhose);
  WriteSizedUString(writer, s.WhoseHeadingName.Ref());
  WriteSizedUString(writer, s.WhoseRelation.Ref());
  WriteSizedUString(writer, s.WhoseValue.Ref());
  WriteSizedUString(writer, s.WhoseQuestion.Ref());
  WriteOptionalUInt32Binary(writer, s.WhoseQuestionID);
  WriteUint8(writer, s.UTCTimeZone);

  WriteBool(writer, s.PreActionCacheDownload);
  WriteBool(writer, s.Reapply);
  WriteUint8(writer, s.ReapplyMode);
  WriteBool(writer, s.HasReapplyLimit);
  WriteUint32(writer, s.ReapplyLimit);
  WriteUint8(writer, s.ReapplyInterval);
  WriteBool(writer, s.Retry);
  WriteUint32(writer, s.RetryCount);
  WriteUint8(writer, s.RetryWaitBehavior);
  WriteUint8(writer, s.RetryDelay);
  WriteBool(writer, s.HasTemporalDistribution);
  WriteUint64(writer, static_cast<std::uint64_t>(s.TemporalDistributionPeriod));
  WriteBool(writer, s.HasRunningMessage);
  WriteSizedUString(writer, s.RunningMessageText.Ref());
  WriteBool(writer, s.ContinueOnErrors);

  WriteUint8(writer, s.PostActionBehavior);
  WriteBool(writer, s.RestartShutdownAllowCancel);
  WriteUint8(writer, s.PostActionDeadlineBehavior);
  WriteUint8(writer, s.PostActionDeadlineInterval);
  WriteOptionalTextBinary(writer, s.RestartShutdownMessageTitle);
  WriteOptionalTextBinary(writer, s.RestartShutdownMessageText);
  WriteOptionalByteBinary(writer, s.RestartShutdownPostponeDelay);
  WriteOptionalByteBinary(writer, s.RestartShutdownTimeout);

  WriteBool(writer, s.IsOffer);
  WriteBool(writer, s.AnnounceOffer);
  WriteSizedUString(writer, s.OfferCategory.Ref());
  WriteSizedUString(writer, s.OfferDescriptionHTML.Ref());
}

void WriteActionBinary(DataWriter& writer, const Action& action) {
  WriteTargetingBinary(writer, action.Targeting());
  WriteIssuingFieldsBinary(writer, action.Issuer());
  WriteUint32(writer, action.ID());
  WriteSizedUString(writer, action.Name());
  WriteUint8(writer, static_cast<std::uint32_t>(action.Kind()));
  WriteUint32(writer, action.StopMarkValue());
  WriteOptionalUInt64Binary(writer, action.StoppedAt());
  WriteOptionalTextBinary(writer, action.StoppedBy());
  action.Relevance().WriteTo(writer);
  WriteSizedUString(writer, action.WhoseRelevance());
  WriteUint32(writer, action.SourceContentID());
  WriteSizedUString(writer, action.SourceContentName());
  WriteSizedUString(writer, action.SourceSiteName());
  WriteSizedUString(writer, action.SourceSiteURL());
  WriteActionSettingsBinary(writer, action.Settings());
  WriteDateTime(writer, action.ReferenceTime());

  const SuccessCriteria& criteria = action.SuccessCriteria();
  WriteUint8(writer, static_cast<std::uint32_t>(criteria.Choice));
  WriteSizedUString(writer, criteria.Relevance.Ref());
  WriteBool(writer, criteria.Locked);
  WriteSizedUString(writer, action.Script().MIMEType.Ref());
  WriteSizedUString(writer, action.Script().Script.Ref());

  WriteStringMapBinary(writer, action.Parameters());
  WriteBool(writer, action.HasSecureParameters());
  WriteBool(writer, action.IsExpired());
  WriteBool(writer, action.IsUrgent());
  WriteBool(writer, action.IsLockingExempt());
  WriteBool(writer, action.HasSource());
  WriteBool(writer, action.IncludeInRelevance());
  WriteBool(writer, action.IsLockAction());
  WriteUInt32SetBinary(writer, action.MiddleActions());
  WriteUInt32SetBinary(writer, action.Dependencies());
  WriteDateRange(writer, action.DateRange());
  WriteOptionalDateTimeBinary(writer, action.StoredExpirationTime());
  WriteUint32(writer, action.DomainID());
  WriteBool(writer, action.IsCustomActionScript());
  WriteBool(writer, action.IsMailboxAction());
  WriteStringMapBinary(writer, action.MIMEFields());
}

void WriteServerDataRow(DataWriter& writer, const Action& action) { WriteActionBinary(writer, action); }

void CheckServerDataRow(const Action& action) { ORV_REQUIRE(action.Targeting().TargetingMethod() != Untargeted); }
