// Property results over a small database: a master operator (1) and "alice"
// (2), who administers computer 101 only; 102 is visible to masters, 103 is
// deleted. Property (2,601,2) of 101 is a long result kept apart; the long
// row of (2,601,3) of 101 is missing.
#include "Shared/Database/Queries/Results/GetPropertyResults.h"
#include "Shared/Database/Queries/Results/PropertyResultResources.h"

#include "Shared/Database/Interface/SequenceRange.h"
#include "Shared/Portable/Binary/BinaryValueEncoding.h"
#include "Shared/Portable/Net/HTTPRequestError.h"
#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "tests/Shared/Database/Queries/ServerDataTestContext.h"
#include "tests/Shared/Database/Schema/RoutineTest.h"
#include "tests/Support/RecordingConnection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace {

constexpr const char* Seed = R"SQL(
INSERT INTO USERINFO (Username, MastheadUsername, UserCreationTime, LastLoginTime, UserID, UnmanagedAssetPrivilege, IsMaster,
  CustomContent, PasswordLastChanged, CanCreateActions, PostActionBehavior, ActionScriptCommands, CanLock, CanSendMultipleRefresh,
  CanSubmitQueries, ConsoleLogin, APILogin, WebUILogin, IsDeleted) VALUES
  ('master', 'master', now(), now(), 1, 0, 1, 0, now(), 1, 0, 0, 0, 0, 0, 1, 1, 1, 0),
  ('alice', 'alice', now(), now(), 2, 0, 0, 0, now(), 1, 0, 0, 0, 0, 0, 1, 1, 1, 0);
INSERT INTO COMPUTERS (ComputerID, ComputerName, IsDeleted, LastReportTime, IsRelay, ReportNumber) VALUES
  (101, 'one', 0, '2026-01-01 10:00:00', 0, 1), (102, 'two', 0, '2026-01-02 10:00:00', 0, 1),
  (103, 'gone', 1, '2026-01-03 10:00:00', 0, 1);
INSERT INTO COMPUTER_ADMINISTRATORS (ComputerID, UserID, IsAdministerable) VALUES (101, 2, 1);
INSERT INTO QUESTIONRESULTS (SiteID, AnalysisID, PropertyID, ComputerID, IsFailure, IsPlural, ResultsCount, ResultsText, ReportNumber) VALUES
  (2, 601, 1, 101, 0, 0, 1, 'a' || chr(10), 1), (2, 601, 1, 102, 0, 1, 2, 'b' || chr(10) || 'c' || chr(10), 1),
  (2, 601, 1, 103, 0, 0, 1, 'dead' || chr(10), 1), (2, 601, 2, 101, 0, 0, 0, NULL, 1),
  (2, 601, 3, 101, 0, 0, 0, NULL, 1);
INSERT INTO LONGQUESTIONRESULTS (SiteID, AnalysisID, PropertyID, ComputerID, IsFailure, IsPlural, ResultsCount, ResultsText) VALUES
  (2, 601, 2, 101, 1, 1, 3, 'x' || chr(10) || 'y' || chr(10) || 'z' || chr(10));
)SQL";

std::string Describe(const PropertyResultRow& row) {
  return std::to_string(row.propertyID) + "@" + std::to_string(static_cast<int>(row.computerID)) + ":" +
         std::to_string(row.resultsCount) + (row.isFailure ? "F" : "") + (row.isPlural ? "P" : "") + "=" +
         row.resultsText.ToStdString();
}

// Records every call, so that BeginRows and EndRows show.
template <class T>
class Recorder : public RowReceiver<T> {
public:
  void BeginRows() override { events.push_back("begin"); }
  void Row(const T& row) override {
    if constexpr (std::is_same_v<T, PropertyResultRow>)
      events.push_back(Describe(row));
    else
      events.push_back(std::to_string(static_cast<int>(row)));
  }
  void EndRows() override { events.push_back("end"); }

  std::vector<std::string> events;
};
using Events = std::vector<std::string>;

class GetPropertyResultsTest : public RoutineTest {
protected:
  void SetUp() override {
    RoutineTest::SetUp();
    Run(Seed);
  }
};

TEST_F(GetPropertyResultsTest, ResultsOfAPropertyOrAComputerForTheOperatorsComputers) {
  Recorder<PropertyResultRow> alice;
  FetchPropertyResults(*connection_, 2, alice, PropertyKey{2, 601, 1});
  EXPECT_EQ(alice.events, (Events{"begin", "1@101:1=a\n", "end"}));

  Recorder<PropertyResultRow> master;
  FetchPropertyResults(*connection_, 1, master, PropertyKey{2, 601, 1});
  std::sort(master.events.begin() + 1, master.events.end() - 1);
  EXPECT_EQ(master.events, (Events{"begin", "1@101:1=a\n", "1@102:2P=b\nc\n", "end"}));

  // Long results follow the short ones; the one whose long row is missing is
  // left out and the rest still comes.
  Recorder<PropertyResultRow> computer;
  FetchPropertyResults(*connection_, 0, computer, ComputerID{101});
  EXPECT_EQ(computer.events, (Events{"begin", "1@101:1=a\n", "2@101:3FP=x\ny\nz\n", "end"}));

  Recorder<PropertyResultRow> hidden;
  FetchPropertyResults(*connection_, 2, hidden, ComputerID{102});
  EXPECT_EQ(hidden.events, (Events{"begin", "end"}));

  Recorder<PropertyResultRow> none;
  FetchPropertyResults(*connection_, 2, none, std::nullopt);
  EXPECT_TRUE(none.events.empty());
}

TEST_F(GetPropertyResultsTest, ResultsOfComputersReportTheHiddenOnes) {
  Recorder<PropertyResultRow> results;
  Recorder<ComputerID> hidden;
  FetchPropertyResultsOfComputers(*connection_, 2, hidden, results, {ComputerID{103}, ComputerID{101}, ComputerID{102}});
  EXPECT_EQ(results.events, (Events{"begin", "1@101:1=a\n", "2@101:3FP=x\ny\nz\n", "end"}));
  EXPECT_EQ(hidden.events, (Events{"begin", "102", "103", "end"}));
}

TEST_F(GetPropertyResultsTest, PropertyOverComputersAndAnalysisAndChanges) {
  Recorder<PropertyResultRow> property;
  FetchPropertyResultsOfPropertyAndComputers(*connection_, property, PropertyKey{2, 601, 2},
                                             {ComputerID{101}, ComputerID{102}});
  EXPECT_EQ(property.events, (Events{"begin", "2@101:3FP=x\ny\nz\n", "end"}));

  Recorder<PropertyResultRow> analysis;
  FetchPropertyResultsOfAnalysis(*connection_, analysis, 2, 601);
  EXPECT_EQ(analysis.events.size(), 5u);  // 101's two and 102's; not the deleted 103's

  Recorder<PropertyResultRow> changes;
  Recorder<ComputerID> visible;
  const std::string upper = Rows("SELECT max(Sequence) FROM QUESTIONRESULTS");
  FetchPropertyResultsChanges(*connection_, 2, visible, changes, SequenceRange{0, std::stoull(upper)},
                              {ComputerID{101}, PropertyKey{2, 601, 1}});
  std::sort(changes.events.begin() + 1, changes.events.end() - 1);
  EXPECT_EQ(changes.events, (Events{"begin", "1@101:1=a\n", "2@101:3FP=x\ny\nz\n", "end"}));
  EXPECT_EQ(visible.events, (Events{"begin", "101", "end"}));

  // The lower end is exclusive.
  Recorder<PropertyResultRow> none;
  Recorder<ComputerID> visibleAgain;
  FetchPropertyResultsChanges(*connection_, 1, visibleAgain, none, SequenceRange{std::stoull(upper), std::stoull(upper)},
                              {ComputerID{101}});
  EXPECT_EQ(none.events, (Events{"begin", "end"}));
  EXPECT_EQ(visibleAgain.events, (Events{"begin", "101", "102", "end"}));
}

std::string Encoded(const std::vector<PropertyResultRow>& rows) {
  std::string bytes;
  StringReceiver receiver(bytes);
  for (const PropertyResultRow& row : rows) {
    WriteBool(receiver, true);
    WriteServerDataRow(receiver, row);
  }
  WriteBool(receiver, false);
  return bytes;
}

std::string EncodedIDs(const std::vector<int>& ids) {
  std::string bytes;
  StringReceiver receiver(bytes);
  for (int id : ids) {
    WriteBool(receiver, true);
    WriteInt32(receiver, id);
  }
  WriteBool(receiver, false);
  return bytes;
}

PropertyResultRow Row(int property, int computer, int count, bool failure, bool plural, const char* text) {
  PropertyResultRow row;
  row.siteID = 2;
  row.analysisID = 601;
  row.propertyID = property;
  row.computerID = ComputerID{computer};
  row.resultsCount = count;
  row.isFailure = failure;
  row.isPlural = plural;
  row.resultsText = AutoUString<UTF8>(UTF8Ref(std::string_view(text)));
  return row;
}

TEST_F(GetPropertyResultsTest, PropertyResultsResourceNeedsExactlyOneSelector) {
  for (const char* target : {"/property-results", "/property-results?cid=101&rpid=(2,601,1)",
                             "/property-results?cid=101&cid=102"}) {
    ServerDataTestRequest request(*connection_, target);
    request.user.userID = 2;
    try {
      ServePropertyResults(request.context);
      ADD_FAILURE() << target;
    } catch (const HTTPRequestError& error) {
      EXPECT_EQ(error.GetStatusCode(), 400);
      EXPECT_EQ(error.GetMessage().View(), "exactly 1 cid or rpid parameter must be supplied");
    }
  }
  for (const char* target : {"/property-results?cid=x", "/property-results?rpid=2,601,1",
                             "/property-results?rpid=(2,601)"}) {
    ServerDataTestRequest request(*connection_, target);
    EXPECT_THROW(ServePropertyResults(request.context), HTTPRequestError) << target;
  }

  ServerDataTestRequest request(*connection_, "/property-results?rpid=(2,601,1)");
  request.user.userID = 2;
  ServePropertyResults(request.context);
  EXPECT_EQ(request.response.GetStatusCode(), 200);
  EXPECT_EQ(request.Body(), Encoded({Row(1, 101, 1, false, false, "a\n")}));
}

class AllResultsUser : public TestServerDataUser {
public:
  bool CanReadAllComputerResults() const override { return true; }
};

TEST(PropertyResultUserIDTest, CallersEntitledToAllResultsRunAsUserZero) {
  AllResultsUser all;  // no operator record: GetUserID would raise
  EXPECT_EQ(PropertyResultUserID(all), 0);
  TestServerDataUser operatorUser;
  operatorUser.userID = 7;
  EXPECT_EQ(PropertyResultUserID(operatorUser), 7);
}

TEST_F(GetPropertyResultsTest, DifferencedResultsSendRowsThenVisibleComputers) {
  ServerDataTestRequest request(*connection_, "/differenced-property-results?cid=102");
  request.user.userID = 2;
  ServeDifferencedPropertyResults(request.context);
  EXPECT_EQ(request.Body(), Encoded({}) + EncodedIDs({101}));
}

std::string ComputerList(std::uint32_t count, const std::vector<int>& ids) {
  std::string bytes;
  StringReceiver receiver(bytes);
  WriteUint32(receiver, count);
  for (int id : ids) WriteInt32(receiver, id);
  return bytes;
}

TEST_F(GetPropertyResultsTest, ResultsOfComputersResourceReadsABoundedList) {
  {
    ServerDataTestRequest request(*connection_, "/property-results-of-computers");
    request.user.userID = 2;
    const std::string body = ComputerList(3, {102, 101, 102});
    ConstDataReader reader{ConstData(body)};
    ServePropertyResultsOfComputers(request.context, reader, body.size());
    EXPECT_EQ(request.Body(), Encoded({Row(1, 101, 1, false, false, "a\n"), Row(2, 101, 3, true, true, "x\ny\nz\n")}) +
                                  EncodedIDs({102}));
  }
  for (const std::string& body : {ComputerList(1000000000, {101, 102}), std::string("\x01\x00", 2)}) {
    ServerDataTestRequest request(*connection_, "/property-results-of-computers");
    request.user.userID = 2;
    ConstDataReader reader{ConstData(body)};
    EXPECT_ANY_THROW(ServePropertyResultsOfComputers(request.context, reader, body.size()));
    EXPECT_EQ(request.response.GetStatusCode(), 0) << "answered before the body was read";
  }
}

TEST(GetPropertyResultsStatementTest, ServerTextsCallTheProcedures) {
  for (DatabaseKind kind : {DatabaseKind::SQLServer, DatabaseKind::Relda}) {
    RecordingConnection connection(kind);
    RecordingConnection::TakeStatements();
    Recorder<PropertyResultRow> rows;
    FetchPropertyResults(connection.Connection(), 5, rows, PropertyKey{1, 2, 3});
    const std::vector<std::string> statements = RecordingConnection::TakeStatements();
    EXPECT_NE(std::find(statements.begin(), statements.end(), "{call populateVisibleComputers( ? )}"), statements.end());
    EXPECT_NE(std::find(statements.begin(), statements.end(), "{call fetch_propertyResultsOfProperty( ?, ?, ? )}"),
              statements.end());
  }
  EXPECT_EQ(FetchLongQuestionResultCall::SQLServer, "{call fetch_longquestionresult(?,?,?,?)}");
  EXPECT_EQ(FetchPropertyResultsOfComputerReturningCall::Relda, "{? = call fetch_propertyResultsOfComputer( ? )}");
}

}  // namespace
