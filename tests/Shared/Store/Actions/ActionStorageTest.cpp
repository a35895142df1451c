#include "Shared/Store/Actions/ActionStorage.h"

#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCTransaction.h"
#include "Shared/Portable/Logging/LogWriterRegistration.h"
#include "Shared/Portable/Logging/LoggingThreadScope.h"
#include "Shared/Portable/Zendrel/HTTP/ProgressReceiver.h"
#include "Shared/Store/Actions/ActionsRowParameters.h"
#include "tests/Shared/Portable/Logging/RecordingLogWriter.h"
#include "tests/Shared/Store/Actions/ActionStorageTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace ActionStorageTest;

class ActionStorageTest : public Fixture {};

class RecordingProgress : public ProgressReceiver {
public:
  void Progress(double rows) override { calls.push_back(rows); }
  std::vector<double> calls;
};

std::size_t Count(std::string_view text, std::string_view piece) {
  std::size_t n = 0;
  for (std::size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + piece.size())) ++n;
  return n;
}

TEST_F(ActionStorageTest, CreateActionRowsWritesEveryLayer) {
  DatabaseObject object = MakeActionObject(12, "Patch");
  object.SetField(UTF8Ref("MIME_X-Fixlet-ID"), UTF8Ref("77"));
  object.SetField(UTF8Ref("MIME_x-remedo-cve"), UTF8Ref("CVE-1"));
  object.AddField(UTF8Ref("ActionParameter"), UTF8Ref("\"a%20b\"=\"c\""));
  object.AddField(UTF8Ref("ActionParameter"), UTF8Ref("\"z\"=\"last\""));
  CreateActionRows(Connection(), 12, object, 2, ByComputerID);

  EXPECT_EQ(Query("select ID || ',' || ParentID || ',' || Username || ',' || ContentType || ',' || Name || ',' || "
                  "coalesce(ExpirationTime::text, 'null') || ',' || CreationTime from ACTION_DEFS"),
            "12,0,alice,7,Patch,null,2023-11-14 22:13:20;");
  EXPECT_EQ(Query("select count(*) from ACTION_DEFS d join VERSIONS v on v.Sitename = 'ActionSite' and v.ID = d.ID "
                  "and v.LatestVersion = d.Version and v.FirstVersion = d.Version"),
            "1;");
  EXPECT_EQ(Query("select ActionID || ',' || IssuerID || ',' || IsDeleted || ',' || TargetingMethod from ACTION_FLAGS"),
            "12,2,0,1;");
  EXPECT_EQ(Query("select ID || ',' || IsDeleted || ',' || SiteID || ',' || Type || ',' || coalesce(ParentID::text, "
                  "'null') || ',' || IsSubscription || ',' || IsSetting || ',' || IsStopped || ',' || "
                  "coalesce(ExpirationTime::text, 'null') || ',' || coalesce(StoppedBy::text, 'null') || ',' || Name "
                  "|| ',' || CreatorID || ',' || CreationTime || ',' || TargetingMethod || ',' || "
                  "coalesce(TargetingProperties, 'null') || ',' || coalesce(SourceSiteURL, 'null') || ',' || "
                  "Relevance || ',' || ScriptType || ',' || Script || ',' || SuccessCriteriaType from ACTIONS"),
            "12,0,4294967291,0,null,0,0,0,null,null,Patch,2,2023-11-14 22:13:20,1,null,null,true,2,echo hello,1;");
  // Without settings fields: times of day in client local time, every day
  // allowed, no start or end.
  EXPECT_EQ(Query("select TimeZone || ',' || DayOfWeekSun || DayOfWeekSat || ',' || coalesce(StartDate::text, "
                  "'null') || ',' || coalesce(InceptionTime::text, 'null') || ',' || coalesce(EndTime::text, "
                  "'null') from ACTIONS"),
            "0,11,null,null,null;");
  EXPECT_EQ(Query("select ActionID || ':' || ComputerID from ACTION_TARGET_STATIC order by ComputerID"),
            "12:1;12:2;12:3;");
  EXPECT_EQ(Query("select Name || '=' || Value from ACTION_FIELDS"), "X-Fixlet-ID=77;");
  EXPECT_EQ(Query("select Name || '=' || Value from ACTION_PARAMETERS order by Name"), "a b=c;z=last;");
  EXPECT_EQ(Query("select count(*) from ACTION_TARGET_NAMES"), "0;");
}

TEST_F(ActionStorageTest, SiteTargetingAndExpirationOfNewActions) {
  struct Case {
    const char* name;
    bool operatorSite;
    bool customSite;
    bool byNames;
    const char* endTime;
    const char* flags;
    const char* actions;
    const char* targetNames;
  };
  const Case cases[] = {
      {"master site, untargeted", false, false, false, nullptr, "4", "4294967291,1,null", ""},
      {"operator site", true, false, false, nullptr, "4", "4294967298,1,null", ""},
      {"custom site", false, true, false, nullptr, "4", "4294967298,1,null", ""},
      {"by names, ends", false, false, true, "1700086400", "3", "4294967291,3,2023-11-16 10:13:20",
       "12:Alpha;12:beta;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunSQL(Connection(), "DELETE FROM ACTION_DEFS; DELETE FROM VERSIONS; DELETE FROM ACTION_FLAGS; DELETE FROM ACTIONS; "
                      "DELETE FROM ACTION_TARGET_NAMES;");
    DatabaseObject object = MakeActionObject(12, "Patch");
    IssuingFields issuer(object);
    if (c.operatorSite) issuer.SetPropagationSite(PropagationSite::OperatorSite(UTF8Ref("alice")));
    if (c.customSite) issuer.SetPropagationSite(PropagationSite::CustomSite(CustomSiteName(UTF8Ref("Lab"))));
    issuer.Write(object);
    std::uint32_t method = Untargeted;
    if (c.byNames) {
      TargetingFields targeting;
      targeting.SetTargetNames({AutoUString<UTF8>(UTF8Ref("beta")), AutoUString<UTF8>(UTF8Ref("Alpha"))});
      targeting.WriteFields(object);
      method = ByComputerName;
    }
    if (c.endTime != nullptr) object.SetField(UTF8Ref("EndTime"), UTF8Ref(std::string_view(c.endTime)));
    CreateActionRows(Connection(), 12, object, 2, method);
    EXPECT_EQ(Query("select TargetingMethod from ACTION_FLAGS"), std::string(c.flags) + ";");
    EXPECT_EQ(Query("select SiteID || ',' || TargetingMethod || ',' || coalesce(ExpirationTime::text, 'null') from "
                    "ACTIONS"),
              std::string(c.actions) + ";");
    EXPECT_EQ(Query("select coalesce(ExpirationTime::text, 'null') from ACTION_DEFS"),
              std::string(c.endTime == nullptr ? "null" : "2023-11-16 10:13:20") + ";");
    EXPECT_EQ(Query("select ActionID || ':' || ComputerName from ACTION_TARGET_NAMES order by ComputerName"),
              c.targetNames);
  }
}

TEST_F(ActionStorageTest, AFailureInTheMiddleLeavesNoRow) {
  DatabaseObject object = MakeActionObject(12, "Patch");
  object.SetField(UTF8Ref("MIME_X-Fixlet-ID"), UTF8Ref("77"));
  TargetingFields targeting;
  // Longer than the column takes: the last side table refuses it.
  targeting.SetTargetNames({AutoUString<UTF8>(UTF8Ref("a")), AutoUString<UTF8>(U(std::string(1100, 'x')))});
  targeting.WriteFields(object);
  EXPECT_THROW(CreateActionRows(Connection(), 12, object, 2, ByComputerName), ODBCException);
  EXPECT_EQ(Query("select (select count(*) from ACTION_DEFS) || ',' || (select count(*) from VERSIONS) || ',' || "
                  "(select count(*) from ACTION_FLAGS) || ',' || (select count(*) from ACTIONS) || ',' || (select "
                  "count(*) from ACTION_FIELDS) || ',' || (select count(*) from ACTION_TARGET_NAMES)"),
            "0,0,0,0,0,0;");
  // A second creation of the same action fails on its flags and leaves only
  // the first.
  CreateActionRows(Connection(), 13, MakeActionObject(13, "Once"), 2, ByComputerID);
  EXPECT_THROW(CreateActionRows(Connection(), 13, MakeActionObject(13, "Twice"), 2, ByComputerID), ODBCException);
  EXPECT_EQ(Query("select Name from ACTION_DEFS"), "Once;");
}

TEST_F(ActionStorageTest, UserGroupsAreWrittenOnlyForUsersOfGroups) {
  const std::string groups =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><UIGroupConstraintsDocument><UIGroupConstraints>"
      "<LocalGroup Name=\"Admins\"/><DomainGroup Name=\"Ops\" Sid=\"S-1-5-21\"/>"
      "</UIGroupConstraints></UIGroupConstraintsDocument>";
  const std::string none =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><UIGroupConstraintsDocument><UIGroupConstraints/>"
      "</UIGroupConstraintsDocument>";
  struct Case {
    const char* type;
    const std::string* document;
    const char* rows;
  };
  const Case cases[] = {
      {"UsersOfGroups", &groups, "0,2,Admins,null;1,3,Ops,S-1-5-21;"},
      {"UsersOfGroups", &none, ""},
      {"AllUsers", &groups, ""},
  };
  std::uint32_t id = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    DatabaseObject object = MakeActionObject(++id, "Groups");
    object.SetField(UTF8Ref("ActiveUserType"), UTF8Ref(std::string_view(c.type)));
    object.SetField(UTF8Ref("UIGroups"), U(*c.document));
    CreateActionRows(Connection(), id, object, 2, ByComputerID);
    EXPECT_EQ(Query("select RowID || ',' || Type || ',' || coalesce(Name, 'null') || ',' || coalesce(SID, 'null') "
                    "from ACTION_USER_GROUPS where ActionID = " +
                    std::to_string(id) + " order by RowID"),
              c.rows);
  }
}

TEST_F(ActionStorageTest, RewritingTheRowUpdatesItInPlace) {
  DatabaseObject object = MakeActionObject(12, "Patch");
  object.SetField(UTF8Ref("MIME_X-Fixlet-ID"), UTF8Ref("77"));
  CreateActionRows(Connection(), 12, object, 2, ByComputerID);
  object.SetField(UTF8Ref("Name"), UTF8Ref("Patch again"));
  object.SetField(UTF8Ref("MIME_X-Fixlet-ID"), UTF8Ref("78"));
  const Action action(object, IssueTime);
  WriteActionsRow(Connection(), action, 3, 99, std::uint64_t{7}, 2, ByComputerID, 1);
  EXPECT_EQ(Query("select Name || ',' || IsDeleted || ',' || SiteID || ',' || StoppedBy || ',' || SourceSiteID from "
                  "ACTIONS"),
            "Patch again,1,99,3,7;");
  EXPECT_EQ(Query("select Name || '=' || Value from ACTION_FIELDS"), "X-Fixlet-ID=78;");
  EXPECT_EQ(Query("select count(*) from ACTION_TARGET_STATIC"), "3;");
}

TEST_F(ActionStorageTest, UpdatingTheObjectAddsAVersionAndRefreshesItsFields) {
  DatabaseObject object = MakeActionObject(12, "Patch");
  object.SetField(UTF8Ref("MIME_X-Fixlet-ID"), UTF8Ref("77"));
  CreateActionRows(Connection(), 12, object, 2, ByComputerID);
  object.SetField(UTF8Ref("MIME_X-Fixlet-ID"), UTF8Ref("78"));
  UpdateActionObject(Connection(), object);
  EXPECT_EQ(Query("select count(*) from ACTION_DEFS"), "2;");
  EXPECT_EQ(Query("select count(*) from ACTION_DEFS d join VERSIONS v on v.ID = d.ID and v.LatestVersion = d.Version "
                  "and v.FirstVersion <> d.Version"),
            "1;");
  EXPECT_EQ(Query("select Value from ACTION_FIELDS"), "78;");
}

TEST_F(ActionStorageTest, BatchesRunInSlicesWithProgressAndOneCommit) {
  auto* writer = new RecordingLogWriter({"debug"});
  const LoggingThreadScope loggingThread;
  const LogWriterRegistration registration{std::unique_ptr<LogWriter>(writer)};
  std::vector<ActionTargetRow> rows;
  for (std::int64_t computer = 1; computer <= 600; ++computer) rows.push_back({5, computer});
  const UTF8Ref sql(ActionTargetStaticMerge::PostgreSQL);

  {
    // Inside a caller's transaction nothing is committed or logged.
    ODBCTransaction outer(Connection().GetODBCConnection());
    RecordingProgress progress;
    ExecuteBatchWithProgress(Connection(), sql, rows, progress, 250);
    EXPECT_EQ(progress.calls, (std::vector<double>{250, 250, 100}));
  }
  EXPECT_EQ(Query("select count(*) from ACTION_TARGET_STATIC"), "0;");

  RecordingProgress progress;
  ExecuteBatchWithProgress(Connection(), sql, rows, progress, 250);
  EXPECT_EQ(progress.calls, (std::vector<double>{250, 250, 100}));
  EXPECT_EQ(Query("select count(*) || ',' || min(ComputerID) || ',' || max(ComputerID) from ACTION_TARGET_STATIC"),
            "600,1,600;");
  const std::vector<std::string> lines = writer->Formatted();
  const auto commits = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.rfind("ExecuteBatchWithProgress", 0) == 0;
  });
  EXPECT_EQ(commits, 1);
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "ExecuteBatchWithProgress: commitSize = 6553600, maxBatchSize = 250; Committing at i = 600 "
                      "over 600 rows"),
            lines.end());

  RecordingProgress none;
  ExecuteBatchWithProgress(Connection(), sql, {}, none, 250);
  EXPECT_TRUE(none.calls.empty());
}

TEST(ActionStorageStatements, TheActionsUpsertOfEachKind) {
  const std::string_view sqlServer = ActionsMergeText(DatabaseKind::SQLServer);
  EXPECT_EQ(sqlServer.substr(0, 52), "merge into ACTIONS as a using (values(?,?,?,?,?,?,?,");
  EXPECT_EQ(Count(sqlServer, "?"), 86u);
  EXPECT_NE(sqlServer.find("?)) as v(id,isdeleted,siteid,type,"), std::string_view::npos);
  EXPECT_NE(sqlServer.find(",preactiondeadlinetime) on a.ID=v.id when matched then update set ID=v.id,IsDeleted="
                           "v.isdeleted,"),
            std::string_view::npos);
  EXPECT_NE(sqlServer.find(",PreActionDeadlineTime=v.preactiondeadlinetime when not matched then insert ( ID,"),
            std::string_view::npos);
  EXPECT_TRUE(sqlServer.ends_with(",PreActionDeadlineTime ) values (v.id,v.isdeleted,v.siteid,v.type,v.parentid,"
                                  "v.issubscription,v.issetting,v.isstopped,v.expirationtime,v.stoppedat,v.stoppedby,"
                                  "v.name,v.creatorid,v.creationtime,v.targetingmethod,v.targetingrelevance,"
                                  "v.targetingproperties,v.sourcesiteurl,v.sourcesiteid,v.sourcecontentid,"
                                  "v.sourcesitename,v.sourcecontentname,v.relevance,v.hassecureparameters,"
                                  "v.scripttype,v.script,v.successcriteriatype,v.successcriteriacustomrelevance,"
                                  "v.timezone,v.timerangestart,v.timerangeend,v.hasdayofweekconstraint,"
                                  "v.dayofweeksun,v.dayofweekmon,v.dayofweektue,v.dayofweekwed,v.dayofweekthu,"
                                  "v.dayofweekfri,v.dayofweeksat,v.haspropertyconstraint,v.propertyname,"
                                  "v.propertyrelation,v.propertyvalue,v.retry,v.retrylimit,v.retrybehavior,"
                                  "v.retryintervalminutes,v.reapply,v.reapplylimit,v.reapplybehavior,"
                                  "v.reapplyintervalminutes,v.precachedownload,v.temporaldistributionminutes,"
                                  "v.continueonerrors,v.userrequirement,v.usertype,v.preactionshowui,"
                                  "v.preactiontitle,v.preactiontext,v.preactionasktosavework,"
                                  "v.preactionallowviewscript,v.preactionallowcancel,v.preactiondeadlinetype,"
                                  "v.preactiondeadlineintervalminutes,v.preactiondeadlinebehavior,"
                                  "v.preactionshowconfirmation,v.preactionshowconfirmationtext,"
                                  "v.showrunningmessage,v.runningmessagetext,v.isoffer,v.offernotify,v.offertitle,"
                                  "v.offerdescription,v.postactionbehavior,v.postactionmessagetitle,"
                                  "v.postactionmessagetext,v.postactionallowcancel,v.postactiondeadlinebehavior,"
                                  "v.postactiondeadlineintervalminutes,v.inceptiontime,v.startdate,v.starttime,"
                                  "v.enddate,v.endtime,v.preactiondeadlinedate,v.preactiondeadlinetime);"));

  const std::string_view relda = ActionsMergeText(DatabaseKind::Relda);
  EXPECT_TRUE(relda.starts_with("merge into actions as a using table( values( cast( ? as integer ), cast( ? as "
                                "smallint ), cast( ? as bigint ), "));
  EXPECT_EQ(Count(relda, "cast( ? as "), 86u);
  EXPECT_NE(relda.find("cast( ? as clob(2G) ), cast( ? as smallint ), cast( ? as time ), cast( ? as time ), "),
            std::string_view::npos);
  EXPECT_NE(relda.find("cast( ? as time ) ) ) v( p_ID, p_IsDeleted, "), std::string_view::npos);
  EXPECT_NE(relda.find(", p_PreActionDeadlineTime ) on a.ID = v.p_ID when matched then update set (ID, IsDeleted, "),
            std::string_view::npos);
  EXPECT_NE(relda.find(", PreActionDeadlineTime )=( p_ID, "), std::string_view::npos);
  EXPECT_NE(relda.find(", p_PreActionDeadlineTime ) when not matched then insert(ID, "), std::string_view::npos);
  EXPECT_TRUE(relda.ends_with(", PreActionDeadlineTime ) values( p_ID, p_IsDeleted, p_SiteID, p_Type, p_ParentID, "
                              "p_IsSubscription, p_IsSetting, p_IsStopped, p_ExpirationTime, p_StoppedAt, "
                              "p_StoppedBy, p_Name, p_CreatorID, p_CreationTime, p_TargetingMethod, "
                              "p_TargetingRelevance, p_TargetingProperties, p_SourceSiteURL, p_SourceSiteID, "
                              "p_SourceContentID, p_SourceSiteName, p_SourceContentName, p_Relevance, "
                              "p_HasSecureParameters, p_ScriptType, p_Script, p_SuccessCriteriaType, "
                              "p_SuccessCriteriaCustomRelevance, p_TimeZone, p_TimeRangeStart, p_TimeRangeEnd, "
                              "p_HasDayOfWeekConstraint, p_DayOfWeekSun, p_DayOfWeekMon, p_DayOfWeekTue, "
                              "p_DayOfWeekWed, p_DayOfWeekThu, p_DayOfWeekFri, p_DayOfWeekSat, "
                              "p_HasPropertyConstraint, p_PropertyName, p_PropertyRelation, p_PropertyValue, p_Retry, "
                              "p_RetryLimit, p_RetryBehavior, p_RetryIntervalMinutes, p_Reapply, p_ReapplyLimit, "
                              "p_ReapplyBehavior, p_ReapplyIntervalMinutes, p_PrecacheDownload, "
                              "p_TemporalDistributionMinutes, p_ContinueOnErrors, p_UserRequirement, p_UserType, "
                              "p_PreActionShowUI, p_PreActionTitle, p_PreActionText, p_PreActionAskToSaveWork, "
                              "p_PreActionAllowViewScript, p_PreActionAllowCancel, p_PreActionDeadlineType, "
                              "p_PreActionDeadlineIntervalMinutes, p_PreActionDeadlineBehavior, "
                              "p_PreActionShowConfirmation, p_PreActionShowConfirmationText, p_ShowRunningMessage, "
                              "p_RunningMessageText, p_IsOffer, p_OfferNotify, p_OfferTitle, p_OfferDescription, "
                              "p_PostActionBehavior, p_PostActionMessageTitle, p_PostActionMessageText, "
                              "p_PostActionAllowCancel, p_PostActionDeadlineBehavior, "
                              "p_PostActionDeadlineIntervalMinutes, p_InceptionTime, p_StartDate, p_StartTime, "
                              "p_EndDate, p_EndTime, p_PreActionDeadlineDate, p_PreActionDeadlineTime );"));
  EXPECT_EQ(Count(ActionsMergeText(DatabaseKind::PostgreSQL), "?"), 86u);
}

TEST(ActionStorageStatements, RowTypesAndScriptTypes) {
  const std::pair<std::uint32_t, std::int32_t> kinds[] = {{0, 0}, {1, 1}, {2, 2}, {3, 5}, {4, 6}, {5, 3},
                                                          {6, 4}, {7, 7}, {8, 8}, {9, 9}, {12, 0}};
  for (const auto& [kind, type] : kinds) EXPECT_EQ(ActionsRowType(kind), type) << kind;
  EXPECT_EQ(GetActionScriptType(UTF8Ref("application/x-AppleScript")), 1);
  EXPECT_EQ(GetActionScriptType(UTF8Ref("application/x-sh")), 2);
  EXPECT_EQ(GetActionScriptType(UTF8Ref("text/x-uri")), 3);
  EXPECT_EQ(GetActionScriptType(UTF8Ref("application/X-SH")), 0);
  EXPECT_EQ(GetActionScriptType(UTF8Ref("application/x-Remedo-Windows-Shell")), 0);
  EXPECT_EQ(ActionTargetBatchSize(DatabaseKind::SQLServer), 250u);
  EXPECT_EQ(ActionTargetBatchSize(DatabaseKind::Relda), 1000u);
}

}  // namespace
