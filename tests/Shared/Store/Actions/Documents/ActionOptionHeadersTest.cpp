#include "Shared/Store/Actions/Documents/ActionOptionHeaders.h"

#include "Shared/Portable/Charsets/TextEncodings.h"
#include "Shared/Portable/Lines/LineFlattener.h"
#include "Shared/Portable/MIME/MessageWriter.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Store/Actions/Action.h"
#include "Shared/Store/Actions/Documents/ActionStatusAnalysis.h"
#include "Shared/Store/DatabaseObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// 2020-06-01 00:00:00 UTC.
constexpr std::int64_t June2020 = 1590969600LL * 1000000;

Action MakeAction(const Fields& fields) {
  DatabaseObject object;
  object.ContentType = DatabaseObject::ActionType;
  object.ID = 42;
  object.Name.Assign(UTF8Ref("Patch"));
  object.CreationTime = June2020;
  object.AddField(UTF8Ref("TimeIssued"), UTF8Ref("Mon, 01 Jun 2020 00:00:00 +0000"));
  object.AddField(UTF8Ref("Relevance"), UTF8Ref("true"));
  // Settings of a current version: no older delays to convert.
  object.AddField(UTF8Ref("CreationORVVersion"), UTF8Ref("9.5.0.0"));
  for (const auto& [field, value] : fields) object.AddField(UTF8Ref(field), UTF8Ref(value));
  return Action(object, June2020);
}

// The lines a writer adds to a message, LF-separated; `whole` when the
// writer starts and ends the message itself.
std::string Headers(const std::function<void(MessageReceiver&)>& write, bool whole = false) {
  std::string text;
  StringReceiver sink(text);
  LineFlattener lines(ConstData(std::string_view("\n")), sink);
  MessageWriter message(lines);
  if (!whole) message.Start(0);
  write(message);
  if (!whole) message.End(0);
  return text;
}

std::string Constraints(const Action& action, bool newClientForm) {
  return Headers([&](MessageReceiver& message) {
    WriteActionConstraintFields(message, DeploymentTextEncoding(), action, ActionClientVersion(), newClientForm,
                                UTF8Ref("actionsite"), UTF8Ref("<b>offer & more</b>"));
  });
}

std::string UIFields(const Action& action, bool newClientForm) {
  return Headers([&](MessageReceiver& message) {
    WriteActionUIFields(message, DeploymentTextEncoding(), action, newClientForm, UTF8Ref(""));
  });
}

bool Has(const std::string& text, const std::string& line) { return text.find(line + "\n") != std::string::npos; }

struct FieldCase {
  const char* label;
  Fields fields;
  bool newClientForm;
  bool constraints;  // else the user-interface fields
  std::vector<std::string> present;
  std::vector<std::string> absent;
};

}  // namespace

TEST(ActionOptionHeaders, FieldsOfTheSettings) {
  const FieldCase cases[] = {
      {"UTC times need version 8", {{"UTCTimeZone", "Yes"}}, true, true,
       {"X-Orvane-Minimum-Required-Client-Version: 8.0.0.0"}, {}},
      {"no version for older clients", {}, false, true, {}, {"X-Orvane-Minimum-Required-Client-Version"}},
      {"retry off still writes the retry fields", {}, false, true,
       {"action-retry-limit: 3", "action-retry-delay: 1 hour", "action-try-limit: 1"}, {}},
      {"reapply without a limit", {{"TryCount", "0"}}, false, true, {}, {"action-try-limit"}},
      {"reapply limit 3", {{"TryCount", "4"}}, false, true, {"action-try-limit: 4"}, {}},
      {"days in order", {{"DaysOfWeek", "Sat Sun"}}, false, true, {"action-day-of-week-constraint: Sun,Sat"}, {}},
      {"an offer", {{"IsOffer", "Yes"}, {"OfferCategory", "Tools & more"}}, false, true,
       {"x-offer: 1", "offer-announce: 0", "offer-ui-html: %3cb%3eoffer %26 more%3c%2fb%3e",
        "offer-ui-category: Tools %26 more"},
       {}},
      {"a user must be logged on", {{"ActiveUserRelevance", "exists current user"}}, false, true,
       {"action-active-user-requirement: RequireUser"}, {}},
      {"a title is encoded", {{"MessageTitle", "Fix: A & B-1"}}, false, false,
       {"action-ui-name: Fix%3a A %26 B-1"}, {}},
      {"restart at the deadline", {{"RestartAfterAction", "Yes"}, {"PostActionDeadlineBehavior", "RunAutomatically"}}, false, false,
       {"post-action-shutdown: restart 60", "post-action-ui-message-title: Restart Now"}, {}},
      {"restart on request", {{"RestartAfterAction", "Yes"}, {"PostActionDeadlineBehavior", "ForceToRun"}}, false,
       false, {"post-action-shutdown: restart "}, {}},
      {"distribution in whole minutes", {{"TemporalDistributionPeriod", "1"}}, false, false,
       {"action-distribution-period: 1"}, {}},
  };
  for (const FieldCase& c : cases) {
    const Action action = MakeAction(c.fields);
    const std::string text = c.constraints ? Constraints(action, c.newClientForm) : UIFields(action, c.newClientForm);
    for (const std::string& line : c.present) EXPECT_TRUE(Has(text, line)) << c.label << "\n" << text;
    for (const std::string& name : c.absent) EXPECT_EQ(text.find(name), std::string::npos) << c.label << "\n" << text;
  }
}

TEST(ActionOptionHeaders, LockingExemption) {
  struct Case {
    const char* label;
    Fields fields;
    bool newClientForm;
    const char* value;  // null: no field
  };
  const Fields external = {{"SourceRemedoId", "7"}, {"SourceSiteURL", "http://x/cgi-bin/Patches"}};
  Fields customScript = external;
  customScript.emplace_back("CustomActionScript", "Yes");
  const Case cases[] = {
      {"older clients, not exempt", {}, false, nullptr},
      {"older clients, exempt", {{"LockingExempt", "Yes"}}, false, "1"},
      {"a subscription action", {{"IsSubscriptionAction", "Yes"}}, true, "1"},
      {"an external site's script", external, true, nullptr},
      {"a custom script for it", customScript, true, "0"},
      {"an action of its own", {}, true, "0"},
  };
  for (const Case& c : cases) {
    const std::string text = Constraints(MakeAction(c.fields), c.newClientForm);
    if (c.value == nullptr)
      EXPECT_EQ(text.find("locking-exempt"), std::string::npos) << c.label;
    else
      EXPECT_TRUE(Has(text, std::string("locking-exempt: ") + c.value)) << c.label << "\n" << text;
  }
}

TEST(ActionStatusAnalysis, TheAnalysisOfAnAction) {
  const Action action = MakeAction({});
  const std::string text =
      Headers([&](MessageReceiver& message) { WriteActionStatusAnalysis(message, DeploymentTextEncoding(), action); },
              true);
  EXPECT_TRUE(Has(text, "X-Relevant-When: (active count of action 42 > 0) OR (first active count of action 42 < 1)"))
      << text;
  EXPECT_TRUE(Has(text, "X-Remedo-ID: 2147483690"));
  EXPECT_NE(text.find("\n\nq42: (action 42) as string & \"notexpired=\" & (1 = number of trues whose (true)) as "
                      "string & \":relevant=\" & "),
            std::string::npos)
      << text;
}
