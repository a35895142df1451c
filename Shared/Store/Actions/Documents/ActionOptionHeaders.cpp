#include "Shared/Store/Actions/Documents/ActionOptionHeaders.h"

#include "Shared/CustomSites/BaseURL.h"
#include "Shared/Portable/Ascii/CharacterClass.h"
#include "Shared/Portable/Charsets/TextEncodings.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Net/URLCharsetCoding.h"
#include "Shared/Store/Actions/Action.h"
#include "Shared/Store/Actions/ActionMessageTimeInterval.h"
#include "Shared/Store/Actions/Documents/ActionHeaderForms.h"
#include "Shared/Store/Actions/Documents/ActionRelevanceClauses.h"
#include "Shared/Portable/Dates/DateFormatting.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace {

using Text = AutoUString<UTF8>;

UTF8Ref Literal(std::string_view text) { return UTF8Ref(text); }

std::string Seconds(std::uint32_t intervalCode) {
  return std::to_string(IntervalCodeToDuration(intervalCode) / 1'000'000);
}

Text OffsetTime(const Action& action, std::int64_t offset) {
  // Whole seconds of the offset from the reference time, in its frame.
  const DateTime& reference = action.ReferenceTime();
  const std::int64_t seconds = offset / 1'000'000;
  return FormatCalendarTime(reference.PlusSeconds(seconds));
}

ActionClientVersion AtLeast(ActionClientVersion version, std::int32_t major) {
  const ActionClientVersion floor{{major, 0, 0, 0}};
  return std::max(version, floor);
}

std::string_view ActiveUserRequirementText(std::uint32_t value) {
  switch (value) {
    case 0: return "None";
    case 1: return "RequireUser";
    case 2: return "RequireNoUser";
    default: return "";
  }
}

// Kept as they are in the compact group list.
const CharacterClass& GroupNameKeptSet() {
  static const CharacterClass kept =
      CharacterClass().AddAll(AsciiAlphanumericSet()).Add('-').Add('.').Add('_').Add('~');
  return kept;
}

Text EncodeGroupName(UTF8Ref name) {
  return URLEncodeInCharset(name, UTF8TextEncoding(), GroupNameKeptSet(), InvalidCharacterAction::Stop);
}

bool LockingExemptIsLeftOut(const Action& action) {
  if (!action.HasSource() || action.IsCustomActionScript() || action.Kind() == OtherActionKind) return false;
  const BaseURL url(action.SourceSiteURL());
  const std::string_view site = url.GetPath().View();
  return site != "actionsite" && !site.starts_with("opsite");
}

}  // namespace

Text RestartShutdownMessageTitle(const Action& action) {
  const ActionSettings& settings = action.Settings();
  if (settings.RestartShutdownMessageTitle) return Text(settings.RestartShutdownMessageTitle->Ref());
  return Text(Literal(settings.PostActionBehavior == 2 ? "Shutdown Now" : "Restart Now"));
}

Text RestartShutdownMessageText(const Action& action) {
  const ActionSettings& settings = action.Settings();
  if (settings.RestartShutdownMessageText) return Text(settings.RestartShutdownMessageText->Ref());
  return Text(Literal(settings.PostActionBehavior == 2
                          ? "Your system administrator is requesting that you shutdown your computer.  Please save "
                            "any unsaved work and then take this action to shutdown your computer."
                          : "Your system administrator is requesting that you restart your computer.  Please save "
                            "any unsaved work and then take this action to restart your computer."));
}

Text FormatUIGroupConstraints(const Action& action) {
  std::string text;
  for (const UserRequirementEntry& entry : action.Settings().UIGroups) {
    if (!text.empty()) text += ',';
    switch (entry.Type) {
      case 0: text += "S:Win9x"; break;
      case 1: text += "S:WinNT"; break;
      case 2: text += "L:" + EncodeGroupName(entry.Name.Ref()).ToStdString(); break;
      case 3:
        text += "D:" + EncodeGroupName(entry.Name.Ref()).ToStdString() + "," +
                EncodeGroupName(entry.SID.Ref()).ToStdString();
        break;
      default: ORV_REQUIRE(false);
    }
  }
  return Text(UTF8Ref(text));
}

void WriteActionConstraintFields(MessageReceiver& receiver, const IANANamedTextEncoding& encoding, const Action& action,
                                 ActionClientVersion minimumClientVersion, bool newClientForm, UTF8Ref distributor,
                                 UTF8Ref offerDescription) {
  const ActionSettings& settings = action.Settings();
  ActionClientVersion version = minimumClientVersion;
  if (newClientForm) {
    version = AtLeast(version, 7);
    if (settings.UTCTimeZone == 1) version = AtLeast(version, 8);
  }
  if (!version.IsZero())
    WritePlainHeader(receiver, "X-Orvane-Minimum-Required-Client-Version", ClientVersionText(version).Ref());
  const TargetingMethod method = action.Targeting().TargetingMethod();
  WriteLocalHeader(receiver, "X-Report-Criteria",
                   Literal(method == ByComputerID || method == ByComputerName ? "IsOrWasTargeted" : "IsOrWasRelevant"));
  if (settings.HasWhose)
    WriteTranscodedHeader(receiver, encoding, "action-activation-constraint", action.WhoseRelevance());
  if (settings.HasTimeRange) {
    const std::string range = std::string(FormatTimeOfDay(settings.TimeRangeStart).View()) + ", " +
                              std::string(FormatTimeOfDay(settings.TimeRangeEnd).View());
    WriteLocalHeader(receiver, "action-time-range", UTF8Ref(range));
  }
  if (settings.HasDayOfWeekConstraint && !settings.DaysOfWeek.empty()) {
    static constexpr std::array<std::string_view, 7> Names = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::string days;
    for (const std::int32_t day : settings.DaysOfWeek) {
      if (day < 0 || day > 6) throw InvalidDay();
      if (!days.empty()) days += ',';
      days += Names[static_cast<std::size_t>(day)];
    }
    WriteLocalHeader(receiver, "action-day-of-week-constraint", UTF8Ref(days));
  }
  WriteLocalHeader(receiver, "action-active-user-requirement",
                   Literal(ActiveUserRequirementText(settings.ActiveUserRelevance)));
  if (newClientForm && settings.PreActionCacheDownload)
    WriteLocalHeader(receiver, "action-download-during-precachestage", Literal("1"));
  WriteLocalHeader(receiver, "action-retry-limit", UTF8Ref(std::to_string(settings.RetryCount)));
  const std::string_view retryDelay = settings.RetryWaitBehavior == 1   ? std::string_view("after reboot")
                                      : settings.RetryWaitBehavior == 0 ? IntervalCodeToText(settings.RetryDelay).View()
                                                                        : std::string_view();
  WriteLocalHeader(receiver, "action-retry-delay", Literal(retryDelay));
  if (!settings.Reapply) {
    WriteLocalHeader(receiver, "action-try-limit", Literal("1"));
  } else if (settings.HasReapplyLimit) {
    WritePlainHeader(receiver, "action-try-limit", UTF8Ref(std::to_string(std::uint64_t{settings.ReapplyLimit} + 1)));
  }
  if (settings.ReapplyMode == 1)
    WriteLocalHeader(receiver, "action-try-delay", IntervalCodeToText(settings.ReapplyInterval));
  if (settings.IsOffer) {
    WriteLocalHeader(receiver, "x-offer", Literal("1"));
    WriteLocalHeader(receiver, "offer-announce", Literal(settings.AnnounceOffer ? "1" : "0"));
    WriteTextEncodedHeader(receiver, "offer-ui-html", offerDescription);
    WriteTextEncodedHeader(receiver, "offer-ui-category", settings.OfferCategory.Ref());
  }
  if (action.IsLockAction()) WriteLocalHeader(receiver, "trivial-action", Literal("1"));
  if (!newClientForm) {
    if (action.IsLockingExempt()) WriteLocalHeader(receiver, "locking-exempt", Literal("1"));
  } else if (action.IsLockingExempt() || action.IsLockAction() || action.Kind() == SubscriptionActionKind) {
    WriteLocalHeader(receiver, "locking-exempt", Literal("1"));
  } else if (!LockingExemptIsLeftOut(action)) {
    WriteLocalHeader(receiver, "locking-exempt", Literal("0"));
  }
  if (action.IsMailboxAction()) WriteLocalHeader(receiver, "action-distributor", distributor);
}

void WriteActionEndTime(MessageReceiver& receiver, const Action& action) {
  if (action.Settings().HasEndTime)
    WritePlainHeader(receiver, "action-end-time", OffsetTime(action, action.Settings().EndOffset).Ref());
}

void WriteActionUseUTC(MessageReceiver& receiver, const Action& action) {
  if (action.Settings().UTCTimeZone != 0) WriteLocalHeader(receiver, "action-use-utc", Literal("1"));
}

void WriteActionUIFields(MessageReceiver& receiver, const IANANamedTextEncoding& /*encoding*/, const Action& action,
                         bool newClientForm, UTF8Ref issuerName) {
  const ActionSettings& settings = action.Settings();
  if (settings.HasStartTime)
    WritePlainHeader(receiver, "action-start-time", OffsetTime(action, settings.StartOffset).Ref());
  WriteActionEndTime(receiver, action);
  WriteActionUseUTC(receiver, action);
  WriteTextEncodedHeader(receiver, "action-ui-name",
                         settings.MessageTitle.Empty() ? action.Name() : settings.MessageTitle.Ref());
  if (!issuerName.View().empty()) WriteTextEncodedHeader(receiver, "action-issuer-name", issuerName);
  if (settings.ShowMessage) {
    const std::string flags = std::string(settings.ActiveUserRelevance == 1 ? "1," : "0,") +
                              (settings.ShowActionButton ? "1," : "0,") + (settings.CancelButton ? "1," : "0,");
    WritePlainHeader(receiver, "action-ui-1", UTF8Ref(flags));
    WriteTextEncodedHeader(receiver, "action-ui-short-description", settings.MessageText.Ref());
    if (settings.HasPreActionConfirmation)
      WriteTextEncodedHeader(receiver, "action-ui-confirmation-message", settings.PreActionConfirmation.Ref());
    if (!newClientForm) {
      WriteTextEncodedHeader(receiver, "action-ui-message-title", settings.MessageTitle.Ref());
      WriteTextEncodedHeader(receiver, "action-ui-message-text", settings.HasPreActionConfirmation
                                                                     ? settings.PreActionConfirmation.Ref()
                                                                     : settings.MessageText.Ref());
    }
    WritePlainHeader(receiver, "action-ui-request-save", Literal(settings.PreActionAskToSaveWork ? "1" : "0"));
    if (settings.PreActionDeadlineFixed)
      WritePlainHeader(receiver, "action-ui-deadline-to-run",
                       OffsetTime(action, settings.PreActionDeadlineOffset).Ref());
    else
      WritePlainHeader(receiver, "action-ui-allow-postpone-seconds",
                       UTF8Ref(Seconds(settings.PreActionDeadlineInterval)));
    if (settings.PreActionDeadlineBehavior == 1) WritePlainHeader(receiver, "action-ui-autorun-seconds", Literal("300"));
  }
  WritePlainHeader(receiver, "action-ui-remote-consoles", Literal(settings.ActiveUserType == 1 ? "0" : "1"));
  if (settings.HasRunningMessage) {
    WriteTextEncodedHeader(receiver, "action-ui-progress-title", settings.MessageTitle.Ref());
    WriteTextEncodedHeader(receiver, "action-ui-progress-text", settings.RunningMessageText.Ref());
  }
  if (settings.PostActionBehavior == 1 || settings.PostActionBehavior == 2) {
    const std::string shutdown = std::string(settings.PostActionBehavior == 1 ? "restart " : "shutdown ") +
                                 (settings.PostActionDeadlineBehavior == 1 ? Seconds(0) : std::string());
    WritePlainHeader(receiver, "post-action-shutdown", UTF8Ref(shutdown));
    WritePlainHeader(receiver, "post-action-ui-shutdown-allow-cancel",
                     Literal(settings.RestartShutdownAllowCancel ? "1" : "0"));
    WritePlainHeader(receiver, "post-action-ui-shutdown-postpone-seconds",
                     UTF8Ref(Seconds(settings.PostActionDeadlineInterval)));
    WriteTextEncodedHeader(receiver, "post-action-ui-message-title", RestartShutdownMessageTitle(action).Ref());
    WriteTextEncodedHeader(receiver, "post-action-ui-message-text", RestartShutdownMessageText(action).Ref());
  }
  if (settings.ActiveUserRelevance != 2 && settings.ActiveUserType == 2)
    WritePlainHeader(receiver, "action-ui-end-user-group", FormatUIGroupConstraints(action).Ref());
  if (settings.HasTemporalDistribution)
    WritePlainHeader(receiver, "action-distribution-period",
                     UTF8Ref(std::to_string(settings.TemporalDistributionPeriod / 60'000'000)));
}
