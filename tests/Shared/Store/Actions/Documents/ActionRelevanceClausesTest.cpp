#include "Shared/Store/Actions/Documents/ActionRelevanceClauses.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Store/Actions/Action.h"
#include "Shared/Store/Actions/ActionMessageTimeInterval.h"
#include "Shared/Store/DatabaseObject.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// 2020-06-01 00:00:00 UTC.
constexpr std::int64_t June2020 = 1590969600LL * 1000000;

Action MakeAction(const Fields& fields, std::uint32_t id = 42) {
  DatabaseObject object;
  object.ContentType = DatabaseObject::ActionType;
  object.ID = id;
  object.Name.Assign(UTF8Ref("Patch"));
  object.CreationTime = June2020;
  object.AddField(UTF8Ref("TimeIssued"), UTF8Ref("Mon, 01 Jun 2020 00:00:00 +0000"));
  object.AddField(UTF8Ref("Relevance"), UTF8Ref("windows of operating system"));
  for (const auto& [field, value] : fields) object.AddField(UTF8Ref(field), UTF8Ref(value));
  return Action(object, June2020);
}

using Builder = AutoUString<UTF8> (*)(const Action&);

struct ClauseCase {
  const char* label;
  Fields fields;
  Builder builder;
  const char* expected;
};

}  // namespace

TEST(ActionRelevanceClauses, ClausesOfTheSettings) {
  const std::string sinceMidnight = "(now - local time \"1 jan 1970 00:00:00\") mod day ";
  const std::string night = "(" + sinceMidnight + ">= (22 * hour + 0 * minute)) OR (" + sinceMidnight +
                            "<= (6 * hour + 0 * minute))";
  const std::string day = "(" + sinceMidnight + ">= (6 * hour + 0 * minute)) AND (" + sinceMidnight +
                          "<= (22 * hour + 0 * minute))";
  const std::string weekdays = "(" + day + ") AND (\"MonWedFri\" contains first 3 of (now as string))";
  const ClauseCase cases[] = {
      // Defaults: no retry, reapply off.
      {"retry count by default", {}, MakeRetryCountClause, "active count of action <= 0"},
      {"retry wait by default", {}, MakeRetryWaitClause, "true"},
      {"reapply limit by default", {}, MakeReapplyLimitClause, "first active count of action < 1"},
      {"retry relevance", {{"RetryCount", "3"}, {"RetryDelay", "1 hour"}}, MakeRetryRelevantWhen,
       "(first active count of action < 1) OR ((active count of action > 0) AND (active count of action <= 3))"},
      {"retry wait for an interval", {{"RetryCount", "3"}, {"RetryDelay", "15 minutes"}}, MakeRetryWaitClause,
       "(active count of action = 0) OR (not exists active start time of action) OR "
       "((now - active start time of action) > (15 * minute))"},
      {"a one-digit interval keeps its space", {{"RetryCount", "3"}, {"RetryDelay", "2 minutes"}},
       MakeRetryWaitClause,
       "(active count of action = 0) OR (not exists active start time of action) OR "
       "((now - active start time of action) > ( 2 * minute))"},
      {"reapply limit of 2", {{"TryCount", "3"}}, MakeReapplyLimitClause, "first active count of action < 3"},
      {"reapply without a limit", {{"TryCount", "0"}}, MakeReapplyLimitActivateClause,
       "(active count of action > 0) OR (true)"},
      {"a window over midnight", {{"TimeRange", "22:00 06:00"}}, MakeTimeWindowClause, night.c_str()},
      {"a window within the day", {{"TimeRange", "06:00 22:00"}}, MakeTimeWindowClause, day.c_str()},
      {"the whole day", {{"TimeRange", "00:00 23:59"}}, MakeTimeWindowClause, "true"},
      {"Sunday only", {{"DaysOfWeek", "Sun"}}, MakeTimeWindowClause,
       "\"Sun\" contains first 3 of (now as string)"},
      {"days and a window", {{"TimeRange", "06:00 22:00"}, {"DaysOfWeek", "Mon Wed Fri"}}, MakeTimeWindowClause,
       weekdays.c_str()},
      {"a user must be logged on", {{"ActiveUserRelevance", "exists current user"}}, MakeActiveUserClause,
       "exists current user"},
      {"no end time", {}, MakeEndTimeClause, "true"},
      {"an end time", {{"ReferenceTime", "1591000000"}, {"EndTime", "1591086400"}}, MakeEndTimeClause,
       "apparent registration server time < local time \"Tue, 02 Jun 2020 08:26:40\""},
      {"no custom site", {{"SourceSiteURL", "http://x:52311/cgi-bin/actionsite"}}, MakeSourceSiteClause, "true"},
      {"a custom site", {{"SourceSiteURL", "http://x:52311/cgi-bin/CustomSite_"}}, MakeSourceSiteClause,
       "exists site \"CustomSite_\""},
      {"a subscription action is never locked", {{"IsSubscriptionAction", "Yes"}}, MakeLockClause, "true"},
      {"other actions wait for the lock", {}, MakeLockClause, "not locked of action lock state"},
      {"an external site's content", {{"SourceRemedoId", "7"}, {"SourceSiteURL", "http://x/cgi-bin/Patches"}},
       MakeLockClause, "true"},
      {"own scripts for it", {{"SourceRemedoId", "7"}, {"SourceSiteURL", "http://x/cgi-bin/Patches"},
                              {"CustomActionScript", "Yes"}},
       MakeLockClause, "not locked of action lock state"},
  };
  for (const ClauseCase& c : cases) EXPECT_EQ(c.builder(MakeAction(c.fields)).View(), c.expected) << c.label;
}

TEST(ActionRelevanceClauses, SuccessAndFailure) {
  const std::string custom =
      "<ActionSuccessCriteria><SuccessCriteria Option=\"CustomRelevance\">exists file \"x\"</SuccessCriteria>"
      "</ActionSuccessCriteria>";
  const std::string original =
      "<ActionSuccessCriteria><SuccessCriteria Option=\"OriginalRelevance\"/></ActionSuccessCriteria>";
  // Run to completion counts the script's lines; without an ID the spaces stay.
  const Action completion = MakeAction({{"EmbeddedAction", "a\nb\nc\n"}});
  EXPECT_EQ(MakeSuccessCriteriaClause(completion, std::nullopt).View(),
            "not exists active line number of action  or active line number of action  <= 3");
  EXPECT_EQ(MakeFailureRelevance(completion).View(),
            "if (0 < first active count of action 42) then (not exists active line number of action 42 or active "
            "line number of action 42 <= 3) else (windows of operating system)");
  const Action other = MakeAction({{"EmbeddedAction", "a"}, {"____EmbeddedActionType", "text/x-sh"}});
  EXPECT_EQ(MakeSuccessCriteriaClause(other, 42).View(), "false");

  EXPECT_EQ(MakeFailureRelevance(MakeAction({{"SuccessCriteria", original}})).View(), "windows of operating system");
  EXPECT_EQ(MakeReapplyRelevantWhen(MakeAction({{"SuccessCriteria", original}})).View(), "true");
  EXPECT_EQ(MakeReapplyRelevantWhen(MakeAction({{"SuccessCriteria", custom}})).View(),
            "(active count of action = 0 ) OR (active of action) OR (exists file \"x\")");
  // Reapplied after an interval: an if-then-else on the running state.
  EXPECT_EQ(MakeReapplyRelevantWhen(
                MakeAction({{"SuccessCriteria", custom}, {"TryCount", "0"}, {"ReapplyInterval", "86400"}}))
                .View(),
            "if ((active of action) OR ((pending of action) AND (active count of action > 0))) then (exists file "
            "\"x\") else ((not exists complete time of action) OR (now - complete time of action > time interval "
            "\"1 day\"))");
}

TEST(ActionRelevanceClauses, FailuresOfImpossibleSettings) {
  EXPECT_THROW(IntervalCodeRelevance(21), RequirementFailure);
  EXPECT_EQ(ClientVersionText(ActionClientVersion{{8, 0, 12, 3}}).View(), "8.0.12.3");
  EXPECT_EQ(MakeClientVersionClause(MakeAction({})).View(), "true");
}
