#include "Shared/Store/Actions/Documents/ActionRelevanceClauses.h"

#include "Shared/CustomSites/BaseURL.h"
#include "Shared/Portable/Actions/DownloadList.h"
#include "Shared/Portable/Actions/MirrorDownloadActionParser.h"
#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Dates/DateFormatting.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Grammar/TimeInterval.h"
#include "Shared/Portable/Net/RelayProtocol.h"
#include "Shared/Portable/RelevanceEvaluation/Evaluation/RelevanceString.h"
#include "Shared/Store/Actions/Action.h"
#include "Shared/Store/Actions/ActionMessageTimeInterval.h"
#include "Shared/Store/Actions/Documents/ActionHeaderForms.h"

#include <array>
#include <tuple>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Text = AutoUString<UTF8>;

Text Of(const std::string& text) { return Text(UTF8Ref(text)); }
Text Of(const char* text) { return Text(UTF8Ref(std::string_view(text))); }

// The offset from the reference time as a calendar time in the action's
// zone, quoted.
Text CalendarTimeLiteral(const Action& action, std::int64_t offset) {
  const DateTime& reference = action.ReferenceTime();
  return QuoteRelevanceString(FormatCalendarTime(DateTime(reference.MicrosecondsSinceEpoch() + offset, reference.zone)).Ref());
}

std::string HourMinuteOffset(const TimeOfDay& time) {
  return "(" + std::to_string(time.hour) + " * hour + " + std::to_string(time.minute) + " * minute)";
}

bool SuccessIsOriginalRelevance(const Action& action) {
  return action.SuccessCriteria().Choice == ::SuccessCriteria::OriginalRelevance;
}

// The number of the script's last line: line breaks are LF, CR LF or CR, and
// text after the last break is one more line.
std::uint32_t CountScriptLines(std::string_view script) {
  std::uint32_t lines = 0;
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] == '\r' && i + 1 < script.size() && script[i + 1] == '\n') ++i;
    if (script[i] == '\r' || script[i] == '\n') ++lines;
  }
  const char last = script.empty() ? '\n' : script.back();
  return lines + (last == '\r' || last == '\n' ? 0 : 1);
}

}  // namespace

bool IsShellScript(const Action& action) {
  return EqualsIgnoringCase(action.Script().MIMEType.Ref(), UTF8Ref(ActionScript::DefaultMIMEType));
}

Text ClientVersionText(const ActionClientVersion& version) {
  std::string text;
  for (std::size_t i = 0; i < version.components.size(); ++i) {
    if (i != 0) text += '.';
    text += std::to_string(static_cast<std::uint32_t>(version.components[i]));
  }
  return Of(text);
}

Text MakeWhoseClause(const Action& action) {
  if (action.Settings().HasWhose && !action.WhoseRelevance().View().empty()) return Text(action.WhoseRelevance());
  return Of("true");
}

Text MakeTimeWindowClause(const Action& action) {
  const ActionSettings& settings = action.Settings();
  Text result = Of("true");
  const TimeOfDay& start = settings.TimeRangeStart;
  const TimeOfDay& end = settings.TimeRangeEnd;
  const bool wholeDay = start.hour == 0 && start.minute == 0 && end.hour == 23 && end.minute == 59;
  if (settings.HasTimeRange && !wholeDay) {
    const std::string sinceMidnight = "(now - local time \"1 jan 1970 00:00:00\") mod day ";
    const Text afterStart = Of(sinceMidnight + ">= " + HourMinuteOffset(start));
    const Text beforeEnd = Of(sinceMidnight + "<= " + HourMinuteOffset(end));
    const bool wraps = std::tie(end.hour, end.minute, end.second) < std::tie(start.hour, start.minute, start.second);
    result = wraps ? MakeRelevanceDisjunction(afterStart.Ref(), beforeEnd.Ref())
                   : MakeRelevanceConjunction(afterStart.Ref(), beforeEnd.Ref());
  }
  if (settings.HasDayOfWeekConstraint && !settings.DaysOfWeek.empty()) {
    static constexpr std::array<std::string_view, 7> Names = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::string days = "\"";
    for (const std::int32_t day : settings.DaysOfWeek) {
      if (day < 0 || day > 6) throw InvalidDay();
      days += Names[static_cast<std::size_t>(day)];
    }
    days += "\" contains first 3 of (now as string)";
    result = MakeRelevanceConjunction(result.Ref(), UTF8Ref(days));
  }
  return result;
}

Text MakeStartTimeClause(const Action& action) {
  if (!action.Settings().HasStartTime) return Of("true");
  return Of("apparent registration server time > local time " +
            CalendarTimeLiteral(action, action.Settings().StartOffset).ToStdString());
}

Text MakeEndTimeClause(const Action& action) {
  if (!action.Settings().HasEndTime) return Of("true");
  return Of("apparent registration server time < local time " +
            CalendarTimeLiteral(action, action.Settings().EndOffset).ToStdString());
}

Text MakeActiveUserClause(const Action& action) {
  switch (action.Settings().ActiveUserRelevance) {
    case 1: return Of("exists current user");
    case 2: return Of("not exists current user");
    default: return Of("true");
  }
}

Text MakeRetryCountClause(const Action& action) {
  const ActionSettings& settings = action.Settings();
  return Of("active count of action <= " + std::to_string(settings.Retry ? settings.RetryCount : 0));
}

Text MakeRetryWaitClause(const Action& action) {
  const ActionSettings& settings = action.Settings();
  if (!settings.Retry) return Of("true");
  const std::string notYetRun = "(active count of action = 0) OR (not exists active start time of action) OR ";
  if (settings.RetryWaitBehavior == 1) return Of(notYetRun + "(boot time of operating system > active start time of action)");
  ORV_REQUIRE(settings.RetryWaitBehavior == 0);
  return Of(notYetRun + "((now - active start time of action) > (" +
            std::string(IntervalCodeRelevance(settings.RetryDelay).View()) + "))");
}

Text MakeReapplyLimitClause(const Action& action) {
  const ActionSettings& settings = action.Settings();
  if (!settings.Reapply) return Of("first active count of action < 1");
  if (!settings.HasReapplyLimit) return Of("true");
  return Of("first active count of action < " + std::to_string(std::uint64_t{settings.ReapplyLimit} + 1));
}

Text MakeReapplyLimitActivateClause(const Action& action) {
  return MakeRelevanceDisjunction(UTF8Ref("active count of action > 0"), MakeReapplyLimitClause(action).Ref());
}

Text MakeRetryRelevantWhen(const Action& action) {
  const Text retrying = MakeRelevanceConjunction(UTF8Ref("active count of action > 0"), MakeRetryCountClause(action).Ref());
  return MakeRelevanceDisjunction(MakeReapplyLimitClause(action).Ref(), retrying.Ref());
}

Text MakeSuccessCriteriaClause(const Action& action, std::optional<std::uint32_t> actionID) {
  const ::SuccessCriteria& criteria = action.SuccessCriteria();
  switch (criteria.Choice) {
    case ::SuccessCriteria::OriginalRelevance: return action.GetRelevanceText();
    case ::SuccessCriteria::CustomRelevance: return Text(criteria.Relevance.Ref());
    case ::SuccessCriteria::RunToCompletion: break;
  }
  if (!IsShellScript(action)) return Of("false");
  const std::string id = actionID ? std::to_string(*actionID) : std::string();
  return Of("not exists active line number of action " + id + " or active line number of action " + id + " <= " +
            std::to_string(CountScriptLines(action.Script().Script.View())));
}

Text MakeReapplyRelevantWhen(const Action& action) {
  const ActionSettings& settings = action.Settings();
  if (settings.Reapply && settings.ReapplyMode == 1) {
    const Text interval =
        QuoteRelevanceString(UTF8Ref(FormatTimeInterval(IntervalCodeToDuration(settings.ReapplyInterval)).View()));
    const Text waited = Of("(not exists complete time of action) OR (now - complete time of action > time interval " +
                           interval.ToStdString() + ")");
    const Text running = MakeRelevanceDisjunction(
        UTF8Ref("active of action"),
        MakeRelevanceConjunction(UTF8Ref("pending of action"), UTF8Ref("active count of action > 0")).Ref());
    return MakeRelevanceIfThenElse(running.Ref(), MakeSuccessCriteriaClause(action, std::nullopt).Ref(), waited.Ref());
  }
  if (!SuccessIsOriginalRelevance(action))
    return Of("(active count of action = 0 ) OR (active of action) OR (" +
              MakeSuccessCriteriaClause(action, std::nullopt).ToStdString() + ")");
  return Of("true");
}

Text MakeFailureRelevance(const Action& action) {
  if (SuccessIsOriginalRelevance(action)) return action.GetRelevanceText();
  const std::string condition = "0 < first active count of action " + std::to_string(action.ID());
  return MakeRelevanceIfThenElse(UTF8Ref(condition), MakeSuccessCriteriaClause(action, action.ID()).Ref(),
                                 action.GetRelevanceText().Ref());
}

Text MakeSourceSiteClause(const Action& action) {
  if (action.SourceSiteURL().View().empty()) return Of("true");
  const BaseURL url(action.SourceSiteURL());
  const std::string_view site = url.GetPath().View();
  if (site.starts_with(CustomSitePrefix))
    return Of("exists site " + QuoteRelevanceString(UTF8Ref(site)).ToStdString());
  return Of("true");
}

Text MakeTargetingRelevantWhen(const Action& action) {
  Text clause = MakeSourceSiteClause(action);
  if (action.Targeting().TargetingMethod() == ByComputerID) return clause;
  const PendingFieldText target = action.Targeting().GetTargetRelevance();
  return MakeRelevanceConjunction(clause.Ref(), target.Ref());
}

Text MakeApplicabilityRelevance(const Action& action) { return action.GetRelevanceText(); }

Text MakeGroupSequenceClause(const Action& /*action*/) { return Of("true"); }

Text MakeLockClause(const Action& action) {
  if (action.IsLockingExempt() || action.IsLockAction() || action.Kind() == SubscriptionActionKind) return Of("true");
  if (action.HasSource() && !action.IsCustomActionScript() && BaseURL(action.SourceSiteURL()).IsExternalSite())
    return Of("true");
  return Of("not locked of action lock state");
}

ActionClientVersion GetScriptMinimumClientVersion(const Action& action) {
  ActionClientVersion version;
  if (!IsShellScript(action)) return version;
  try {
    MirrorDownloadActionParser parser;
    DownloadList downloads;
    bool downloadsAny = false;
    parser.ParseDownloads(action.Script().Script.Ref(), downloads, version, downloadsAny, nullptr, false);
  } catch (const ActionSyntaxError&) {
    return ActionClientVersion();
  }
  return version;
}

Text MakeClientVersionClause(const Action& action) {
  const ActionClientVersion version = GetScriptMinimumClientVersion(action);
  if (version.IsZero()) return Of("true");
  return Of("version of client >= " + QuoteRelevanceString(ClientVersionText(version).Ref()).ToStdString());
}
