#include "Shared/Store/Actions/ActionResources.h"

#include "Shared/Database/Interface/JSONErrorResponse.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ObjectDefinitionRow.h"
#include "Shared/Database/Queries/MailboxFiles.h"
#include "Shared/Portable/Logging/LogWriterRegistration.h"
#include "Shared/Portable/Logging/LoggingThreadScope.h"
#include "Shared/Portable/Net/CGIParameterMgr.h"
#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Store/Actions/ActionAccess.h"
#include "Shared/Store/Actions/ActionReaders.h"
#include "Shared/Store/Actions/ActionRequest.h"
#include "Shared/Store/Actions/ActionStorage.h"
#include "Shared/Store/Actions/DeleteActions.h"
#include "Shared/Store/Actions/StopActions.h"
#include "tests/Shared/Database/Queries/ServerDataTestContext.h"
#include "tests/Shared/Portable/Logging/RecordingLogWriter.h"
#include "tests/Shared/Store/Actions/ActionStorageTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace ActionStorageTest;

class Operator : public TestServerDataUser {
public:
  bool IsMaster() const override { return master; }
  bool CanReadAllComputerResults() const override { return readsAllResults; }
  bool master = false;
  bool readsAllResults = false;
};

class RecordingNotifier : public MailboxNotifier {
public:
  void NotifyMailboxes(const std::map<std::uint32_t, ManyVersion>& mailboxes) override {
    for (const auto& entry : mailboxes) computers.push_back(entry.first);
  }
  std::vector<std::uint32_t> computers;
};

class TestVerifier : public ManagementRightsVerifier {
public:
  struct Refused : ExceptionPL {
    Refused() : ExceptionPL("the signed data does not match") {}
  };
  void Verify(std::int32_t userID, ConstData, UTF8Ref signedData) const override {
    if (signedData.View() != "signed") throw Refused();
    verified.push_back(userID);
  }
  mutable std::vector<std::int32_t> verified;
};

class TestActionRequest : public ActionRequest {
public:
  void AuthorizeOperation() const override {
    if (!authorized) throw MakeForbiddenJSONResponse(UTF8Ref("The operation is not permitted."));
  }
  void RequireApprover() const override {
    if (needsApprover) throw HTTPResponse(403, UTF8Ref("An approver is required."));
  }
  std::optional<AutoUString<UTF8>> OperatorName() const override {
    if (name.empty()) return std::nullopt;
    return AutoUString<UTF8>(U(name));
  }
  std::optional<IPAddress> ClientAddress() const override { return std::nullopt; }
  MailboxNotifier* Notifier() const override { return &notifier; }
  const ManagementRightsVerifier& RightsVerifier() const override { return verifier; }

  bool authorized = true;
  bool needsApprover = false;
  std::string name = "master";
  mutable RecordingNotifier notifier;
  TestVerifier verifier;
};

std::string IDs(std::initializer_list<std::uint32_t> ids) {
  std::string body;
  const auto put = [&](std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) body += static_cast<char>((value >> shift) & 0xFF);
  };
  put(static_cast<std::uint32_t>(ids.size()));
  for (const std::uint32_t id : ids) put(id);
  return body;
}

// Stored management rights: a count and (path, relevance) pairs.
std::string Rights(std::initializer_list<std::pair<std::string, std::string>> pairs) {
  std::string bytes;
  const auto put = [&](std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((value >> shift) & 0xFF);
  };
  put(static_cast<std::uint32_t>(pairs.size()));
  for (const auto& [path, relevance] : pairs) {
    put(static_cast<std::uint32_t>(path.size()));
    bytes += path;
    put(static_cast<std::uint32_t>(relevance.size()));
    bytes += relevance;
  }
  return bytes;
}

std::string Hex(const std::string& bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  for (const unsigned char c : bytes) {
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return hex;
}

// Actions: 12 "Patch" and a second line by alice, 13 by bob, 14 by the
// master operator, the group 20 of alice with its members 21 and 22, and the
// mailbox action 30 of alice, whose mailbox file is on computers 101 and 102.
class ActionResourcesTest : public Fixture {
protected:
  void SetUp() override {
    Fixture::SetUp();
    Create(12, "Patch\nsecond line", 2);
    Create(13, "Other", 3);
    Create(14, "Master's", 1);
    DatabaseObject group = MakeActionObject(20, "Group");
    group.ContentType = 8;
    CreateActionRows(Connection(), 20, group, 2, ByComputerID);
    for (const std::uint32_t member : {21u, 22u}) {
      DatabaseObject object = MakeActionObject(member, "Member");
      object.ParentID = 20;
      CreateActionRows(Connection(), member, object, 2, ByComputerID);
    }
    DatabaseObject mailbox = MakeActionObject(30, "Mailbox");
    mailbox.SetField(UTF8Ref("IsMailboxAction"), UTF8Ref("Yes"));
    CreateActionRows(Connection(), 30, mailbox, 2, ByComputerID);
    RunSQL(Connection(),
        "INSERT INTO MAILBOX_FILES (FileID, Name, SHA1, SHA256, Size, CreationTime, Targeting, Signature) VALUES "
        "(30, 'file', decode(repeat('00', 20), 'hex'), decode(repeat('00', 32), 'hex'), 1, now(), '', ''), "
        "(12, 'file', decode(repeat('00', 20), 'hex'), decode(repeat('00', 32), 'hex'), 1, now(), '', '');"
        "INSERT INTO MAILBOX_COMPUTER_FILES (ComputerID, FileID) VALUES (101, 30), (102, 30), (103, 12);");
  }
  void Create(std::uint32_t id, const std::string& name, std::int32_t issuer) {
    CreateActionRows(Connection(), id, MakeActionObject(id, name), issuer, ByComputerID);
  }

  // The thrown response's status, or 200 with the body written.
  std::pair<int, std::string> Send(void (*serve)(const ServerDataContext&, const ActionRequest&, DataReader&),
                                   const Operator& user, const std::string& body) {
    ServerDataTestRequest request(Connection(), "/data/actions");
    ConstDataReader reader{ConstData(std::string_view(body))};
    const ServerDataContext context(request.headers, UTF8Ref(request.url), request.maker, user, Connection());
    try {
      serve(context, action_, reader);
    } catch (const HTTPResponse& answer) {
      return {answer.GetStatusCode(), answer.GetBody().ToStdString()};
    }
    return {200, request.Body()};
  }
  std::pair<int, std::string> Load(const Operator& user, const std::string& query) {
    ServerDataTestRequest request(Connection(), "/data/load-action" + query);
    const ServerDataContext context(request.headers, UTF8Ref(request.url), request.maker, user, Connection());
    try {
      ServeLoadAction(context);
    } catch (const HTTPResponse& answer) {
      return {answer.GetStatusCode(), answer.GetBody().ToStdString()};
    }
    return {request.response.GetStatusCode(), request.Body()};
  }
  static Operator Master() {
    Operator user;
    user.master = true;
    user.userID = 1;
    return user;
  }
  static Operator Alice(bool showOthers) {
    Operator user;
    user.userID = 2;
    user.showOtherUsersActions = showOthers;
    return user;
  }
  std::string Versions(std::uint32_t id) {
    return Query("select count(*) from ACTION_DEFS where ID = " + std::to_string(id));
  }

  TestActionRequest action_;
};

TEST_F(ActionResourcesTest, StoppingWritesOneStopVersionAndQueuesTheSite) {
  const auto [status, body] = Send(ServeStopActions, Master(), IDs({12, 12}));
  EXPECT_EQ(status, 200);
  ASSERT_GE(body.size(), 2u);
  EXPECT_EQ(body.front(), '\x01');
  EXPECT_EQ(body.back(), '\x00');
  EXPECT_EQ(Versions(12), "2;");
  EXPECT_EQ(Query("select d.ParentID || ',' || d.Username from ACTION_DEFS d join VERSIONS v on v.ID = d.ID and "
                  "v.LatestVersion = d.Version where d.ID = 12"),
            "1,master;");
  EXPECT_EQ(Query("select IsStopped || ',' || StoppedBy || ',' || (StoppedAt is not null) from ACTIONS where ID = 12"),
            "1,1,true;");
  EXPECT_EQ(Query("select SiteType || ',' || coalesce(Name, 'null') from PENDING_PROPAGATIONS"), "0,;");
  const std::string stoppedAt = Query("select StoppedAt from ACTIONS where ID = 12");

  // Stopped already: nothing is written, the action still comes back.
  const auto again = Send(ServeStopActions, Master(), IDs({12}));
  EXPECT_EQ(again.first, 200);
  EXPECT_EQ(again.second.front(), '\x01');
  EXPECT_EQ(Versions(12), "2;");
  EXPECT_EQ(Query("select StoppedAt from ACTIONS where ID = 12"), stoppedAt);
  const Action stopped = StopAction(Connection(), 12, IssueTime, UTF8Ref("bob"), 3);
  EXPECT_EQ(stopped.GetStatus(), ActionStopped);
  EXPECT_EQ(stopped.StoppedBy()->View(), "master");
  EXPECT_EQ(Versions(12), "2;");
}

TEST_F(ActionResourcesTest, StoppingWithoutAnOperatorRecordStoresNoStopper) {
  Operator user = Master();
  user.userID = -1;
  action_.name.clear();
  EXPECT_EQ(Send(ServeStopActions, user, IDs({13})).first, 200);
  EXPECT_EQ(Query("select IsStopped || ',' || coalesce(StoppedBy::text, 'null') from ACTIONS where ID = 13"),
            "1,null;");
  EXPECT_EQ(Query("select d.Username from ACTION_DEFS d where d.ID = 13 and d.ParentID = 1"), ";");
}

TEST_F(ActionResourcesTest, AnEmptySetStopsAndQueuesNothing) {
  const auto [status, body] = Send(ServeStopActions, Alice(false), IDs({}));
  EXPECT_EQ(status, 200);
  EXPECT_EQ(body, std::string("\x00", 1));
  EXPECT_EQ(Query("select count(*) from PENDING_PROPAGATIONS"), "0;");
}

TEST_F(ActionResourcesTest, StoppingAMailboxActionWithdrawsItsFiles) {
  EXPECT_EQ(Send(ServeStopActions, Master(), IDs({30})).first, 200);
  EXPECT_EQ(Query("select count(*) from PENDING_PROPAGATIONS"), "0;");
  EXPECT_EQ(Query("select FileID || ',' || IsDeleted from MAILBOX_FILES order by FileID"), "12,0;30,1;");
  EXPECT_EQ(Query("select ComputerID || ',' || IsDeleted from MAILBOX_COMPUTER_FILES order by ComputerID"),
            "101,1;102,1;103,0;");
  EXPECT_EQ(Query("select ComputerID || ':' || encode(Version, 'hex') from MAILBOX_COMPUTERS order by ComputerID"),
            "101:00000001;102:00000001;");
  EXPECT_EQ(action_.notifier.computers, (std::vector<std::uint32_t>{101, 102}));
}

TEST_F(ActionResourcesTest, RefusalsChangeNothing) {
  struct Case {
    const char* name;
    void (*serve)(const ServerDataContext&, const ActionRequest&, DataReader&);
    Operator user;
    std::string body;
    bool authorized;
  };
  const Case cases[] = {
      {"stop own and another's without the privilege", ServeStopActions, Alice(false), IDs({12, 13}), true},
      {"delete own and another's without the privilege", ServeDeleteActions, Alice(false), IDs({12, 13}), true},
      {"stop a master operator's action", ServeStopActions, Alice(true), IDs({14}), true},
      {"delete a master operator's action", ServeDeleteActions, Alice(true), IDs({14}), true},
      {"stop without the operation right", ServeStopActions, Master(), IDs({12}), false},
      {"delete without the operation right", ServeDeleteActions, Master(), IDs({12}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    action_.authorized = c.authorized;
    EXPECT_EQ(Send(c.serve, c.user, c.body).first, 403);
    EXPECT_EQ(Versions(12), "1;");
    EXPECT_EQ(Query("select count(*) from ACTION_FLAGS where IsDeleted <> 0"), "0;");
    EXPECT_EQ(Query("select count(*) from ACTIONS where IsDeleted <> 0 or IsStopped <> 0"), "0;");
  }
  // A body shorter than its count is refused before anything is changed.
  action_.authorized = true;
  const std::string shortBody = IDs({12, 13}).substr(0, 10);
  EXPECT_THROW(Send(ServeDeleteActions, Master(), shortBody), NoMoreData);
  EXPECT_EQ(Query("select count(*) from ACTION_FLAGS where IsDeleted <> 0"), "0;");
  // Flags missing for an identifier: the caller's check fails before any
  // change, except for a master operator, who is not checked.
  EXPECT_THROW(Send(ServeStopActions, Alice(true), IDs({12, 99})), NothingReturnedFromQuery);
  EXPECT_EQ(Versions(12), "1;");
}

TEST_F(ActionResourcesTest, ApprovalIsRequiredWhenTheRequestSaysSo) {
  ServerDataTestRequest request(Connection(), "/api/stop");
  const Operator user = Master();
  const ServerDataContext context(request.headers, UTF8Ref(request.url), request.maker, user, Connection());
  action_.needsApprover = true;
  EXPECT_THROW(StopActionsWithApproval(context, action_, {12}, true), HTTPResponse);
  EXPECT_EQ(Versions(12), "1;");
  action_.needsApprover = false;
  StopActionsWithApproval(context, action_, {12}, true);
  EXPECT_EQ(Versions(12), "2;");
  EXPECT_EQ(request.Body(), "");
}

TEST_F(ActionResourcesTest, OthersActionsNeedTheirRolesAndManagementRights) {
  const ActionIDSet bobs{13};
  const Operator alice = Alice(true);
  const auto can = [&] { return CanActOnActions(Connection(), alice, action_.verifier, bobs); };
  EXPECT_TRUE(CanActOnActions(Connection(), alice, action_.verifier, {12, 20}));
  EXPECT_FALSE(can()) << "bob holds a role alice lacks";
  RunSQL(Connection(), "INSERT INTO ROLE_USER_ASSIGNMENTS (RoleID, UserID, Explicit, Inherited, ManyVersion) VALUES (10, "
                    "2, 0, 1, decode('00', 'hex'));");
  EXPECT_FALSE(can()) << "neither has management rights";
  const auto setRights = [&](int user, const std::string& rights, const char* signedData) {
    RunSQL(Connection(), "UPDATE USERINFO SET ManagementRights = decode('" + Hex(rights) + "', 'hex'), SignedData = '" +
                          signedData + "' WHERE UserID = " + std::to_string(user));
  };
  setRights(3, Rights({{"All", "true"}}), "signed");
  EXPECT_FALSE(can()) << "alice has none";
  setRights(2, Rights({{"Lab", "false"}}), "signed");
  EXPECT_FALSE(can()) << "bob's right is not one of alice's";
  setRights(2, Rights({{"Lab", "false"}, {"All", "true"}}), "signed");
  EXPECT_TRUE(can());
  setRights(3, Rights({}), "signed");
  EXPECT_TRUE(can()) << "an empty list is contained in any";
  setRights(3, Rights({{"All", "true"}}), "tampered");
  EXPECT_THROW(can(), TestVerifier::Refused);
  EXPECT_TRUE(CanActOnActions(Connection(), Master(), action_.verifier, {13, 14, 99}));
}

TEST_F(ActionResourcesTest, DeletingAuditsGroupsAndWithdrawsMailboxFiles) {
  auto* writer = new RecordingLogWriter({"audit"});
  const LoggingThreadScope loggingThread;
  const LogWriterRegistration registration{std::unique_ptr<LogWriter>(writer)};
  RunSQL(Connection(), "UPDATE ACTION_DEFS SET Name = NULL WHERE ID = 30");

  EXPECT_EQ(Send(ServeDeleteActions, Master(), IDs({30, 20, 12})), (std::pair<int, std::string>{200, ""}));
  EXPECT_EQ(Query("select ActionID from ACTION_FLAGS where IsDeleted = 1 order by ActionID"),
            "12;20;21;22;30;");
  EXPECT_EQ(Query("select ID from ACTIONS where IsDeleted = 1 order by ID"), "12;20;21;22;30;");
  EXPECT_EQ(Query("select count(*) from ACTION_FLAGS where IsDeleted = 0"), "2;");
  EXPECT_EQ(Query("select count(*) from ACTION_DEFS"), "7;");
  EXPECT_EQ(writer->Formatted(),
            (std::vector<std::string>{"audit|0|2|master|0|0|2||Action Patch(12) was deleted",
                                      "audit|0|2|master|0|0|2||Action Group(20) was deleted",
                                      "audit|0|2|master|0|0|2||Action 30 was deleted"}));
  EXPECT_EQ(Query("select FileID || ',' || IsDeleted from MAILBOX_FILES order by FileID"), "12,1;30,1;");
  EXPECT_EQ(action_.notifier.computers, (std::vector<std::uint32_t>{101, 102, 103}));
  EXPECT_EQ(Query("select count(*) from PENDING_PROPAGATIONS"), "0;");

  action_.name.clear();
  LogActionDeleted(action_, 7, std::nullopt, true);
  EXPECT_EQ(writer->Formatted().back(), "audit|0|2|{unknown}|1|0|2||Action 7 was deleted");
}

TEST_F(ActionResourcesTest, LoadingAnActionTheCallerMaySee) {
  RunSQL(Connection(), "INSERT INTO COMPUTERS (ComputerID, ComputerName, IsDeleted, LastReportTime, IsRelay, ReportNumber) "
                    "VALUES (101, 'one', 0, '2026-01-01 10:00:00', 0, 1);"
                    "INSERT INTO COMPUTER_ADMINISTRATORS (ComputerID, UserID, IsAdministerable) VALUES (101, 2, 1);");
  DatabaseObject stored;
  GetActionObject(Connection(), 13, stored, true);
  std::string expected;
  StringReceiver expectedRow(expected);
  WriteObjectDefinitionRow(expectedRow, stored);

  Operator reader = Alice(false);
  reader.readsAllResults = true;
  const struct {
    const char* name;
    Operator user;
    std::uint32_t id;
    int status;
  } cases[] = {
      {"master", Master(), 13, 200},
      {"entitled to every result", reader, 13, 200},
      {"own action through the issuer", Alice(false), 12, 200},
      {"another's action without the privilege", Alice(false), 13, 403},
      {"another's action that ran on no visible computer", Alice(true), 13, 403},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [status, body] = Load(c.user, "?id=" + std::to_string(c.id));
    EXPECT_EQ(status, c.status);
    if (c.id == 13 && status == 200) {
      EXPECT_EQ(body, expected);
    }
  }
  RunSQL(Connection(), "INSERT INTO ACTIONRESULTS (ComputerID, ActionID, TryCount, RetryCount, LineNumber, State, "
                    "ReportNumber) VALUES (101, 13, 1, 0, 1, 1, 1);");
  EXPECT_EQ(Load(Alice(true), "?id=13").first, 200);

  RunSQL(Connection(), "SELECT action_delete(13)");
  EXPECT_THROW(Load(Master(), "?id=13"), NothingReturnedFromQuery);
  EXPECT_THROW(Load(Master(), ""), URLParameterNotFound);
}

}  // namespace
