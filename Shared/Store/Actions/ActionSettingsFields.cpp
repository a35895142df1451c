#include "Shared/Store/Actions/ActionSettingsFields.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/XML/RapidXMLReader.h"
#include "Shared/Store/Actions/ActionMessageTimeInterval.h"
#include "Shared/Store/DatabaseObject.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace {

bool IsYes(UTF8Ref value) noexcept { return value.View() == "Yes"; }

std::uint32_t ActiveUserRequirementFromText(UTF8Ref text) {
  if (text.View() == "true") return 0;
  if (text.View() == "exists current user") return 1;
  if (text.View() == "not exists current user") return 2;
  throw UnknownActiveUserRequirement();
}

std::uint32_t ActiveUserTypeFromText(UTF8Ref text) {
  if (text.View() == "AllUsers") return 0;
  if (text.View() == "LocalUsers") return 1;
  if (text.View() == "UsersOfGroups") return 2;
  throw UnknownActiveUserType();
}

std::uint32_t DeadlineBehaviorFromText(UTF8Ref text) {
  if (text.View() == "ForceToRun") return 0;
  if (text.View() == "RunAutomatically") return 1;
  throw UnknownActionDeadlineBehavior();
}

// Seconds since 1970 as a UTC calendar time.
DateTime TimeFromSeconds(UTF8Ref text) {
  const std::uint64_t seconds = ParseUnsigned64(text);
  // Beyond any calendar date this code can hold.
  if (seconds > static_cast<std::uint64_t>(INT64_MAX / 1000000)) throw NumeralTooLarge();
  return DateTime().PlusSeconds(static_cast<std::int64_t>(seconds));
}

// Times of the form are calendar readings: the reference time's zone does not count.
std::int64_t OffsetFrom(const DateTime& reference, const DateTime& time) {
  const DateTime calendar(reference.date, reference.time, TimeZone());
  return time.DifferenceInSeconds(calendar) * 1000000;
}

std::uint32_t TimeRangeNumber(std::string_view text, std::size_t offset) {
  return ParseUnsigned32(UTF8Ref(text.substr(offset, 2)));
}

std::uint8_t TimeRangePart(std::string_view text, std::size_t offset) {
  const std::uint32_t value = TimeRangeNumber(text, offset);
  if (value > 0xFF) throw NumeralTooLarge();
  return static_cast<std::uint8_t>(value);
}

// Up to four parts separated by "." or ","; anything that does not parse is 0.0.0.0.
std::array<std::uint32_t, 4> ParseDottedVersion(std::string_view text) {
  std::array<std::uint32_t, 4> parts{};
  std::size_t index = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find_first_of(".,", start);
    const std::string_view piece = text.substr(start, end == std::string_view::npos ? end : end - start);
    std::uint32_t value = 0;
    if (index >= parts.size() || TryParseUnsigned32(UTF8Ref(piece), value) != ParseStatus::Parsed || value > 65535)
      return {};
    parts[index++] = value;
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

bool IsLegacyVersion(const DatabaseObject& object) {
  const ContentField* last = nullptr;
  for (const ContentField& field : object.Fields)
    if (field.Name.View() == "CreationORVVersion") last = &field;
  if (!last) return true;
  const std::array<std::uint32_t, 4> parts = ParseDottedVersion(last->Contents.View());
  return parts < std::array<std::uint32_t, 4>{7, 0, 0, 0};
}

}  // namespace

void ApplyLegacyDelays(ActionSettings& settings) noexcept {
  settings.PreActionDeadlineFixed = false;
  settings.PreActionDeadlineBehavior = settings.MessageTimeoutDelay ? 1 : 0;
  settings.PreActionDeadlineInterval = settings.MessagePostponementDelay ? *settings.MessagePostponementDelay
                                       : settings.MessageTimeoutDelay   ? *settings.MessageTimeoutDelay
                                                                        : 0;
  settings.PostActionDeadlineBehavior = settings.RestartShutdownTimeout ? 1 : 0;
  settings.PostActionDeadlineInterval = settings.RestartShutdownPostponeDelay ? *settings.RestartShutdownPostponeDelay
                                        : settings.RestartShutdownTimeout     ? *settings.RestartShutdownTimeout
                                                                              : 0;
}

std::vector<UserRequirementEntry> ParseUIGroupConstraintsDocument(UTF8Ref text) {
  const std::unique_ptr<XMLElement> root = ParseXMLDocumentRapid(text);
  std::vector<UserRequirementEntry> groups;
  for (const XMLElement& list : root->GetChildren()) {
    if (list.GetName().View() != "UIGroupConstraints") continue;
    for (const XMLElement& child : list.GetChildren()) {
      UserRequirementEntry entry;
      const std::string_view name = child.GetName().View();
      if (name == "Win9xGroup") {
        entry.Type = 0;
      } else if (name == "WinNTGroup") {
        entry.Type = 1;
      } else if (name == "LocalGroup") {
        entry.Type = 2;
        entry.Name.Assign(child.GetAttribute("Name"));
      } else if (name == "DomainGroup") {
        entry.Type = 3;
        entry.Name.Assign(child.GetAttribute("Name"));
        entry.SID.Assign(child.GetAttribute("Sid"));
      } else {
        ORV_REQUIRE(false);
      }
      groups.push_back(std::move(entry));
    }
  }
  return groups;
}

void ReadActionSettingsFields(ActionSettings& settings, DateTime& referenceTime, const DatabaseObject& object,
                              const DateTime& defaultReferenceTime) {
  referenceTime = defaultReferenceTime;
  settings.ShowMessage = false;
  settings.HasPreActionConfirmation = false;
  settings.PreActionAskToSaveWork = false;
  settings.ShowActionButton = false;
  settings.CancelButton = false;
  settings.HasRunningMessage = false;
  settings.HasStartTime = false;
  settings.HasEndTime = false;
  settings.HasTimeRange = false;
  settings.HasDayOfWeekConstraint = false;
  settings.HasWhose = false;
  settings.PreActionCacheDownload = false;
  settings.Reapply = false;
  settings.Retry = false;
  settings.HasTemporalDistribution = false;
  settings.RestartShutdownAllowCancel = false;
  settings.IsOffer = false;
  settings.AnnounceOffer = false;
  settings.ContinueOnErrors = false;

  std::optional<DateTime> deadlineTime, startTime, endTime;
  std::optional<UTF8Ref> tryCount, reapplyInterval, retryDelay, retryDelayRelevance;

  for (const ContentField& field : object.Fields) {
    const std::string_view name = field.Name.View();
    const UTF8Ref value = field.Contents.Ref();
    if (name == "ActiveUserRelevance") {
      settings.ActiveUserRelevance = ActiveUserRequirementFromText(value);
    } else if (name == "ActiveUserType") {
      settings.ActiveUserType = ActiveUserTypeFromText(value);
    } else if (name == "AnnounceOffer") {
      settings.AnnounceOffer = IsYes(value);
    } else if (name == "CancelButton") {
      settings.CancelButton = IsYes(value);
    } else if (name == "ContinueOnErrors") {
      settings.ContinueOnErrors = IsYes(value);
    } else if (name == "DaysOfWeek") {
      static constexpr std::array<std::string_view, 7> days = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
      settings.HasDayOfWeekConstraint = true;
      settings.DaysOfWeek.clear();
      for (std::int32_t day = 0; day < 7; ++day)
        if (value.View().find(days[static_cast<std::size_t>(day)]) != std::string_view::npos)
          settings.DaysOfWeek.insert(day);
    } else if (name == "EndTime") {
      settings.HasEndTime = true;
      endTime = TimeFromSeconds(value);
    } else if (name == "ForceRestartDelay") {
      settings.PostActionBehavior = 1;
      settings.PostActionDeadlineBehavior = 1;
    } else if (name == "ForceShutdownDelay") {
      settings.PostActionBehavior = 2;
      settings.PostActionDeadlineBehavior = 1;
    } else if (name == "IsOffer") {
      settings.IsOffer = IsYes(value);
    } else if (name == "MessagePostponementDelay") {
      settings.MessagePostponementDelay = IntervalCodeFromDuration(std::int64_t{ParseUnsigned32(value)} * 1000000);
    } else if (name == "MessageText") {
      settings.MessageText = field.Contents;
    } else if (name == "MessageTimeoutDelay") {
      settings.MessageTimeoutDelay = IntervalCodeFromDuration(std::int64_t{ParseUnsigned32(value)} * 1000000);
    } else if (name == "MessageTitle") {
      settings.MessageTitle = field.Contents;
    } else if (name == "OfferCategory") {
      settings.OfferCategory = field.Contents;
    } else if (name == "OfferDescriptionHTML") {
      settings.OfferDescriptionHTML = field.Contents;
    } else if (name == "PostActionDeadlineBehavior") {
      settings.PostActionDeadlineBehavior = DeadlineBehaviorFromText(value);
    } else if (name == "PostActionDeadlineInterval") {
      settings.PostActionDeadlineInterval = IntervalCodeFromText(value);
    } else if (name == "PreActionAskToSaveWork") {
      settings.PreActionAskToSaveWork = IsYes(value);
    } else if (name == "PreActionCacheDownload") {
      settings.PreActionCacheDownload = IsYes(value);
    } else if (name == "PreActionConfirmation") {
      settings.HasPreActionConfirmation = true;
      settings.PreActionConfirmation = field.Contents;
    } else if (name == "PreActionDeadlineBehavior") {
      settings.PreActionDeadlineBehavior = DeadlineBehaviorFromText(value);
    } else if (name == "PreActionDeadlineInterval") {
      settings.PreActionDeadlineFixed = false;
      settings.PreActionDeadlineInterval = IntervalCodeFromText(value);
    } else if (name == "PreActionDeadlineOffsetSeconds") {
      settings.PreActionDeadlineFixed = true;
      deadlineTime = TimeFromSeconds(value);
    } else if (name == "ReapplyInterval") {
      reapplyInterval = value;
    } else if (name == "ReferenceTime") {
      referenceTime = TimeFromSeconds(value);
    } else if (name == "RestartAfterAction") {
      if (IsYes(value)) settings.PostActionBehavior = 1;
    } else if (name == "RestartShutdownAllowCancel") {
      settings.RestartShutdownAllowCancel = IsYes(value);
    } else if (name == "RestartShutdownMessageText") {
      settings.RestartShutdownMessageText = field.Contents;
    } else if (name == "RestartShutdownMessageTitle") {
      settings.RestartShutdownMessageTitle = field.Contents;
    } else if (name == "RestartShutdownPostponeDelay") {
      settings.RestartShutdownPostponeDelay = IntervalCodeFromDuration(std::int64_t{ParseUnsigned32(value)} * 1000000);
    } else if (name == "RetryCount") {
      if (!value.Empty()) {
        settings.Retry = value.View() != "0";
        settings.RetryCount = ParseUnsigned32(value);
      }
    } else if (name == "RetryDelay") {
      retryDelay = value;
    } else if (name == "RetryDelayRelevance") {
      retryDelayRelevance = value;
    } else if (name == "RunningMessageText") {
      settings.RunningMessageText = field.Contents;
    } else if (name == "ShowActionButton") {
      settings.ShowActionButton = IsYes(value);
    } else if (name == "ShowMessage") {
      settings.ShowMessage = IsYes(value);
    } else if (name == "ShowRunningMessage") {
      settings.HasRunningMessage = IsYes(value);
    } else if (name == "ShutdownAfterAction") {
      if (IsYes(value)) settings.PostActionBehavior = 2;
    } else if (name == "StartTime") {
      settings.HasStartTime = true;
      startTime = TimeFromSeconds(value);
    } else if (name == "TemporalDistributionPeriod") {
      settings.HasTemporalDistribution = true;
      settings.TemporalDistributionPeriod = std::int64_t{ParseUnsigned32(value)} * 60000000;
    } else if (name == "TimeRange") {
      // "HH:MM HH:MM"; the separators are not looked at.
      const std::string_view text = value.View();
      if (text.size() < 11) throw NotANumeral();
      settings.HasTimeRange = true;
      settings.TimeRangeStart = TimeOfDay(TimeRangePart(text, 0), TimeRangePart(text, 3), 0);
      settings.TimeRangeEnd = TimeOfDay(TimeRangePart(text, 6), TimeRangePart(text, 9), 0);
    } else if (name == "TryCount") {
      tryCount = value;
    } else if (name == "UIGroups") {
      settings.UIGroups = ParseUIGroupConstraintsDocument(value);
    } else if (name == "UTCTimeZone") {
      settings.UTCTimeZone = IsYes(value) ? 1 : 0;
    } else if (name == "WhoseHeadingName") {
      settings.HasWhose = true;
      settings.WhoseHeadingName = field.Contents;
    } else if (name == "WhoseRelation") {
      settings.WhoseRelation = field.Contents;
    } else if (name == "WhoseValue") {
      settings.WhoseValue = field.Contents;
    }
  }

  if (deadlineTime) settings.PreActionDeadlineOffset = OffsetFrom(referenceTime, *deadlineTime);
  if (startTime) settings.StartOffset = OffsetFrom(referenceTime, *startTime);
  if (endTime) settings.EndOffset = OffsetFrom(referenceTime, *endTime);

  if (tryCount) {
    const std::uint32_t tries = ParseUnsigned32(*tryCount);
    if (tries == 1) {
      settings.Reapply = false;
    } else {
      settings.Reapply = true;
      settings.HasReapplyLimit = tries != 0;
      if (tries != 0) settings.ReapplyLimit = tries - 1;
      if (reapplyInterval) {
        settings.ReapplyMode = 1;
        settings.ReapplyInterval = IntervalCodeFromDuration(std::int64_t{ParseUnsigned32(*reapplyInterval)} * 1000000);
      } else {
        settings.ReapplyMode = 0;
      }
    }
  }

  if (retryDelay) {
    settings.Retry = true;
    settings.RetryWaitBehavior = 0;
    settings.RetryDelay = IntervalCodeFromText(*retryDelay);
  } else if (!retryDelayRelevance || retryDelayRelevance->View() == "true") {
    settings.Retry = false;
  } else {
    settings.Retry = true;
    settings.RetryWaitBehavior = 1;
  }

  settings.EnsureLocks();
  settings.Locks->Flags.fill(false);
  for (const ContentField& field : object.Fields)
    for (std::size_t lock = 0; lock < ActionSettingsLocks::Count; ++lock)
      if (field.Name.View() == ActionSettingsLockNames[lock]) settings.Locks->Flags[lock] = true;

  if (IsLegacyVersion(object)) ApplyLegacyDelays(settings);
}
