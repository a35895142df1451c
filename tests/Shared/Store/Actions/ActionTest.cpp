#include "Shared/Store/Actions/Action.h"

#include "Shared/Database/Interface/TargetingFields.h"
#include "Shared/Portable/Grammar/TimeInterval.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Sites/SiteIndex.h"
#include "Shared/Store/Actions/SuccessCriteria.h"
#include "Shared/Store/DatabaseObject.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

constexpr std::int64_t Day = 86400LL * 1000000;
// 2020-06-01 00:00:00 UTC.
constexpr std::int64_t June2020 = 1590969600LL * 1000000;

// A stored action of the action site targeting all computers, issued by
// "alice" at June2020; `fields` follow the targeting field.
DatabaseObject MakeObject(const Fields& fields, std::uint32_t contentType = DatabaseObject::ActionType,
                          const char* name = "Patch") {
  DatabaseObject object;
  object.ContentType = contentType;
  object.ID = 12;
  object.Name.Assign(UTF8Ref(std::string_view(name)));
  object.Username.Assign(UTF8Ref("alice"));
  object.CreationTime = June2020;
  object.AppendField(UTF8Ref("Relevance"), UTF8Ref("true"), 1);
  for (const auto& [field, value] : fields) object.AddField(UTF8Ref(field), UTF8Ref(value));
  return object;
}

Action MakeAction(const Fields& fields, std::uint32_t contentType = DatabaseObject::ActionType,
                  const char* name = "Patch") {
  return Action(MakeObject(fields, contentType, name), June2020);
}

std::string Text(UTF8Ref text) { return std::string(text.View()); }

TEST(Action, EmptyActionHasItsDefaults) {
  const Action action;
  EXPECT_EQ(action.ID(), 4294967295u);
  EXPECT_EQ(action.Kind(), SingleActionKind);
  EXPECT_TRUE(action.IncludeInRelevance());
  EXPECT_FALSE(action.IsUrgent());
  EXPECT_FALSE(action.HasSource());
  EXPECT_FALSE(action.StoppedAt());
  EXPECT_EQ(action.GetStatus(), ActionOpen);
  EXPECT_TRUE(action.Parameters().empty());
}

struct KindCase {
  const char* label;
  std::uint32_t contentType;
  const char* name;
  Fields fields;
  ActionKind kind;
  bool urgent;
};

TEST(Action, KindFollowsContentTypeAndGroupFields) {
  const std::vector<KindCase> cases = {
      {"single action", 7, "Patch", {}, SingleActionKind, false},
      {"group object", 8, "Patch", {}, OtherActionKind, false},
      {"start action", 7, "Start Action", {{"IsStartEndAction", "Yes"}}, GroupStartActionKind, false},
      {"start in lower case", 7, "start action", {{"IsStartEndAction", "Yes"}}, GroupEndActionKind, false},
      {"pre then member", 7, "Patch",
       {{"IsPreGroupAction", "Yes"}, {"IsMultipleActionGroupMember", "Yes"}}, PreGroupActionKind, false},
      {"member then pre", 7, "Patch",
       {{"IsMultipleActionGroupMember", "Yes"}, {"IsPreGroupAction", "Yes"}}, PreGroupActionKind, false},
      {"member", 7, "Patch", {{"IsMultipleActionGroupMember", "Yes"}}, GroupMemberActionKind, false},
      {"post group", 7, "Patch", {{"IsPostGroupAction", "Yes"}}, PostGroupActionKind, false},
      {"computer group", 7, "Patch", {{"IsComputerGroupAction", "Yes"}}, ComputerGroupActionKind, true},
      {"management rights", 7, "Patch", {{"IsManagementRightsAction", "Yes"}}, ManagementRightsActionKind, true},
      {"subscription", 7, "Patch", {{"IsSubscriptionAction", "Yes"}}, SubscriptionActionKind, false},
      {"flag in lower case", 7, "Patch", {{"IsSubscriptionAction", "yes"}}, SingleActionKind, false},
      {"flag as True", 7, "Patch", {{"IsComputerGroupAction", "True"}}, SingleActionKind, false},
      {"urgent stays", 7, "Patch", {{"IsLockAction", "Yes"}, {"IsUrgent", "No"}}, SingleActionKind, true},
  };
  for (const KindCase& c : cases) {
    const Action action = MakeAction(c.fields, c.contentType, c.name);
    EXPECT_EQ(action.Kind(), c.kind) << c.label;
    EXPECT_EQ(action.IsUrgent(), c.urgent) << c.label;
  }
}

TEST(Action, ObjectWithoutIdentityIsOtherKind) {
  DatabaseObject object = MakeObject({});
  object.ID = 0;
  EXPECT_EQ(Action(object, June2020).Kind(), OtherActionKind);
}

TEST(Action, CopiesTextsFlagsAndScript) {
  DatabaseObject object = MakeObject({{"WhoseRelevance", "whose"},
                                      {"SourceRemedoId", "77"},
                                      {"SourceRemedoName", "Fix"},
                                      {"SourceSiteName", "Updates"},
                                      {"SourceSiteURL", "http://sites/updates"},
                                      {"HasSecureParameters", "Yes"},
                                      {"LockingExempt", "Yes"},
                                      {"IncludeInRelevance", "No"},
                                      {"CustomActionScript", "Yes"},
                                      {"IsMailboxAction", "Yes"},
                                      {"IsLockAction", "Yes"},
                                      {"DomainID", "WIN1"},
                                      {"Delay", "01:00:00"},
                                      {"ActionDependency", "9"},
                                      {"ActionDependency", "4"}});
  object.AppendField(UTF8Ref("____EmbeddedActionType"), UTF8Ref("application/x-sh"), 1);
  object.AppendField(UTF8Ref("EmbeddedAction"), UTF8Ref("echo one"), 1);
  object.AppendField(UTF8Ref("EmbeddedAction"), UTF8Ref("echo two"), 2);
  const Action action(object, June2020);

  EXPECT_EQ(action.ID(), 12u);
  EXPECT_EQ(Text(action.Name()), "Patch");
  EXPECT_EQ(Text(action.WhoseRelevance()), "whose");
  EXPECT_TRUE(action.HasSource());
  EXPECT_EQ(action.SourceContentID(), 77u);
  EXPECT_EQ(action.GetContentID(), 77u);
  EXPECT_EQ(Text(action.SourceContentName()), "Fix");
  EXPECT_EQ(Text(action.SourceSiteName()), "Updates");
  EXPECT_EQ(Text(action.SourceSiteURL()), "http://sites/updates");
  EXPECT_TRUE(action.HasSecureParameters());
  EXPECT_TRUE(action.IsLockingExempt());
  EXPECT_FALSE(action.IncludeInRelevance());
  EXPECT_TRUE(action.IsCustomActionScript());
  EXPECT_TRUE(action.IsMailboxAction());
  EXPECT_TRUE(action.IsLockAction());
  EXPECT_TRUE(action.IsUrgent());
  EXPECT_EQ(action.DomainID(), 0x57494E31u);
  EXPECT_EQ(action.Delay(), ParseTimeInterval(UTF8Ref("01:00:00")));
  EXPECT_EQ(action.Dependencies(), (ActionIDSet{4, 9}));
  EXPECT_EQ(Text(action.Script().MIMEType.Ref()), "application/x-sh");
  EXPECT_EQ(Text(action.Script().Script.Ref()), "echo one");
  EXPECT_EQ(Text(action.GetRelevanceText().Ref()), "true");
  EXPECT_EQ(action.Targeting().TargetingMethod(), ByProperty);
  EXPECT_EQ(Text(action.Issuer().Issuer()), "alice");
  EXPECT_TRUE(action.ReferenceTime().Equals(DateTime(June2020, TimeZone())));
}

TEST(Action, RelevanceComesFromNumberOneOnly) {
  DatabaseObject object = MakeObject({});
  object.Fields.clear();
  object.AppendField(UTF8Ref("Relevance"), UTF8Ref("zero"), 0);
  object.AppendField(UTF8Ref("Relevance"), UTF8Ref("one"), 1);
  object.AppendField(UTF8Ref("Relevance"), UTF8Ref("two"), 2);
  EXPECT_EQ(Text(Action(object, June2020).GetRelevanceText().Ref()), "one");

  object.Fields.clear();
  object.AppendField(UTF8Ref("Relevance"), UTF8Ref("zero"), 0);
  EXPECT_TRUE(Action(object, June2020).Relevance().IsEmpty());
}

TEST(Action, SourceIdentifierZeroOrAllOnesIsNoSource) {
  for (const char* value : {"0", "4294967295"}) {
    const Action action = MakeAction({{"SourceRemedoId", value}});
    EXPECT_FALSE(action.HasSource()) << value;
    EXPECT_EQ(action.GetContentID(), 12u) << value;
  }
}

TEST(Action, MIMEFieldsKeepTheLastValueAndSkipCodedNames) {
  const Action action = MakeAction({{"MIME_x-custom", "A"},
                                    {"MIME_x-custom", "B"},
                                    {"MIME_x-remedo-cve", "CVE-1"},
                                    {"mime_x-other", "C"},
                                    {"Unknown", "D"}});
  ASSERT_EQ(action.MIMEFields().size(), 1u);
  EXPECT_EQ(Text(action.MIMEFields().at(AutoUString<UTF8>(UTF8Ref("x-custom"))).Ref()), "B");
}

TEST(Action, ParametersAreDecodedAndTheFirstValueStays) {
  const Action action = MakeAction({{"ActionParameter", "\"a%20b\"=\"c\""},
                                     {"ActionParameter", "\"a%20b\"=\"d\""},
                                     {"ActionParameter", "\"x\"=\"%22quoted%22\""},
                                     {"ActionParameter", "no quotes=here"},
                                     {"ActionParameter", "\"bad\"=\"%E9t%E9\""}});
  const ActionParameterMap& parameters = action.Parameters();
  ASSERT_EQ(parameters.size(), 3u);
  EXPECT_EQ(Text(parameters.at(AutoUString<UTF8>(UTF8Ref("a b"))).Ref()), "c");
  EXPECT_EQ(Text(parameters.at(AutoUString<UTF8>(UTF8Ref("x"))).Ref()), "\"quoted\"");
  // Bytes that are not UTF-8 are taken in the deployment's encoding and come
  // out as well-formed text.
  const AutoUString<UTF8>& bad = parameters.at(AutoUString<UTF8>(UTF8Ref("bad")));
  EXPECT_NE(Text(bad.Ref()).find('t'), std::string::npos);
}

TEST(Action, MiddleActionsAndDateRange) {
  const Action action =
      MakeAction({{"StartEndMiddleActions", "1"}, {"StartEndMiddleActions", "3, 5,3"}, {"DateRange", "01/02/2020-03/04/2021"}});
  EXPECT_EQ(action.MiddleActions(), (ActionIDSet{3, 5}));
  ASSERT_TRUE(action.DateRange());
  EXPECT_EQ(action.DateRange()->Start, Date(2, 1, 2020));
  EXPECT_EQ(action.DateRange()->End, Date(4, 3, 2021));
}

TEST(Action, StoredExpirationTimeDecidesStatus) {
  const Action action = MakeAction({{"ExpirationTime", "86400"}});
  ASSERT_TRUE(action.GetExpirationTime());
  EXPECT_TRUE(action.GetExpirationTime()->Equals(DateTime(Day, TimeZone())));
  EXPECT_TRUE(action.IsExpired());
  EXPECT_EQ(action.GetStatus(), ActionExpired);

  const std::optional<DateTime> stored = GetActionExpirationTime(MakeObject({{"ExpirationTime", "86400"}}));
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->Equals(DateTime(Day, TimeZone())));
}

TEST(Action, StopMarkGivesStoppedStatusAndStopData) {
  DatabaseObject object = MakeObject({});
  object.ParentID = 1;
  object.CreationTime = June2020 + Day;
  object.Username.Assign(UTF8Ref("bob"));
  const Action stopped(object, June2020);
  EXPECT_EQ(stopped.GetStatus(), ActionStopped);
  EXPECT_EQ(stopped.StoppedAt(), June2020 + Day);
  ASSERT_TRUE(stopped.StoppedBy());
  EXPECT_EQ(Text(stopped.StoppedBy()->Ref()), "bob");

  object.AddField(UTF8Ref("ExpirationTime"), UTF8Ref("86400"));
  EXPECT_EQ(Action(object, June2020).GetStatus(), ActionExpired);
}

// "ReferenceTime" and "EndTime" are seconds since 1970.
TEST(Action, ExpirationFromSettingsEnd) {
  const std::string reference = std::to_string(June2020 / 1000000);
  const std::string end = std::to_string(June2020 / 1000000 + 86400);
  struct Case {
    const char* label;
    Fields fields;
    std::optional<std::int64_t> expected;  // microseconds
  } cases[] = {
      {"no end", {{"ReferenceTime", reference}}, std::nullopt},
      {"local time adds twelve hours", {{"ReferenceTime", reference}, {"EndTime", end}}, June2020 + Day + Day / 2},
      {"UTC window", {{"ReferenceTime", reference}, {"EndTime", end}, {"UTCTimeZone", "Yes"}}, June2020 + Day},
      {"stored expiration wins", {{"EndTime", end}, {"ExpirationTime", "86400"}}, Day},
  };
  for (const Case& c : cases) {
    const std::optional<DateTime> expiration = MakeAction(c.fields).GetExpirationTime();
    ASSERT_EQ(expiration.has_value(), c.expected.has_value()) << c.label;
    if (c.expected) {
      EXPECT_EQ(expiration->MicrosecondsSinceEpoch(), *c.expected) << c.label;
    }
  }
}

TEST(Action, ExpirationIsCappedAtTheLastSecondOf9999) {
  const Action action = MakeAction({{"ReferenceTime", "0"}, {"EndTime", "300000000000"}});
  const std::optional<DateTime> expiration = action.GetExpirationTime();
  ASSERT_TRUE(expiration);
  EXPECT_TRUE(expiration->Equals(DateTime(Date(31, 12, 9999), TimeOfDay(23, 59, 59), TimeZone())));
  EXPECT_FALSE(action.IsExpired());
}

TEST(Action, UpdateExpiredReportsChange) {
  Action action = MakeAction({{"ExpirationTime", "86400"}});
  EXPECT_FALSE(action.UpdateExpired(June2020));
  EXPECT_TRUE(action.UpdateExpired(Day - 1));
  EXPECT_FALSE(action.IsExpired());
  EXPECT_EQ(action.GetStatus(), ActionOpen);
  EXPECT_FALSE(action.UpdateExpired(Day));
  EXPECT_TRUE(action.UpdateExpired(Day + 1));
  EXPECT_EQ(action.GetStatus(), ActionExpired);
}

TEST(Action, SuccessCriteriaFromStoredDocument) {
  const Action action = MakeAction(
      {{"SuccessCriteria",
        "<?xml version=\"1.0\"?><ActionSuccessCriteria><SuccessCriteria Option=\"CustomRelevance\">x = 1"
        "</SuccessCriteria><SuccessCriteriaLocked>true</SuccessCriteriaLocked></ActionSuccessCriteria>"}});
  EXPECT_EQ(action.SuccessCriteria().Choice, SuccessCriteria::CustomRelevance);
  EXPECT_EQ(Text(action.SuccessCriteria().Relevance.Ref()), "x = 1");
  EXPECT_TRUE(action.SuccessCriteria().Locked);

  EXPECT_THROW(MakeAction({{"SuccessCriteria", "<SuccessCriteria Option=\"RunToCompletion\"/>"}}),
               SuccessCriteriaDocumentRefused);
}

TEST(Action, BadFieldsRefuseTheObject) {
  EXPECT_THROW(MakeAction({{"ActionDependency", ""}}), NotANumeral);
  EXPECT_THROW(MakeAction({{"ActionDependency", "x1"}}), NotANumeral);
  EXPECT_THROW(MakeAction({{"StartEndMiddleActions", "1,4294967296"}}), NumeralTooLarge);
  EXPECT_THROW(MakeAction({{"SourceRemedoId", "-1"}}), NotANumeral);
  EXPECT_THROW(MakeAction({{"ExpirationTime", "soon"}}), NotANumeral);
  EXPECT_THROW(MakeAction({{"DateRange", "01/02/2020-03/04/21"}}), NotANumeral);
  EXPECT_THROW(MakeAction({{"DateRange", "0x/02/2020-03/04/2021"}}), NotANumeral);

  DatabaseObject untargeted = MakeObject({});
  untargeted.Fields.clear();
  EXPECT_THROW(Action(untargeted, June2020), MissingTargetingInformation);
}

TEST(Action, SourceContentReferenceNeedsSourceAndKnownSite) {
  SiteIndex sites;
  SiteIndexRow row;
  row.siteType = 0;
  row.siteID = 5;
  row.name.Assign(UTF8Ref("Updates"));
  row.url.Assign(UTF8Ref("http://sites/updates"));
  sites.Build({row});

  EXPECT_EQ(MakeAction({{"SourceRemedoId", "77"}, {"SourceSiteURL", "http://sites/updates"}})
                .GetSourceContentReference(sites),
            (std::uint64_t{77} << 32) | 5);
  EXPECT_EQ(MakeAction({{"SourceRemedoId", "77"}, {"SourceSiteURL", "http://elsewhere/"}})
                .GetSourceContentReference(sites),
            ~std::uint64_t{0});
  EXPECT_EQ(MakeAction({{"SourceSiteURL", "http://sites/updates"}}).GetSourceContentReference(sites),
            ~std::uint64_t{0});
}

}  // namespace
