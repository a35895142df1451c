#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ObjectDefinitionRow.h"
#include "Shared/Database/Queries/ActionSiteObjects.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "tests/Shared/Database/Queries/ServerDataTestContext.h"
#include "tests/Shared/Database/Schema/RoutineTest.h"
#include "tests/Support/RecordingConnection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(ActionSiteObjectsStatementTest, EachKindItsTextAndNamesBoundAsParameters) {
  for (DatabaseKind kind : {DatabaseKind::SQLServer, DatabaseKind::Relda}) {
    RecordingConnection connection(kind);
    RecordingConnection::TakeStatements();
    std::vector<DatabaseObject> rows;
    VectorRowReceiver<DatabaseObject> receiver(rows);
    ObjectRowErrors errors;
    // The recording driver has no action site row.
    EXPECT_THROW(FetchActionSiteObjects(connection.Connection(), SequenceRange{5, 9}, receiver, errors,
                                        {"b'); drop table x; --", "a"}),
                 NothingReturnedFromQuery);
    EXPECT_EQ(RecordingConnection::TakeStatements(),
              std::vector<std::string>{"select SiteID from SITENAMEMAP where Sitename = 'ActionSite'"});
  }
  const std::string sqlServer = std::string(ActionSiteObjectsQuery::SQLServer);
  EXPECT_EQ(sqlServer,
      "select P.ID, V.FirstVersion, V.LatestVersion, P.ParentID,\t\tP.CreationTime, P.Username, P.Cont"
      "entType, P.Name, P.Fields\t\tfrom LOCAL_OBJECT_DEFS D\t\tinner loop join VERSIONS V\t\ton V.Sit"
      "ename = 'ActionSite'\t\tand D.ID       = V.ID\t\tand D.Version  = V.LatestVersion\t\tand D.Sequ"
      "ence BETWEEN ? and ?\t\tinner loop join LOCAL_OBJECT_DEFS P\t\ton P.ID      = D.ID\t\tand P.Ver"
      "sion = D.Version\t\tand P.ContentType IN ( 0, 2, 5, 6 )\t\tand ( D.ParentID != 1 or P.ContentTy"
      "pe = 6 )");
  std::string relda = sqlServer;
  for (std::size_t at; (at = relda.find("inner loop join")) != std::string::npos;) relda.replace(at, 15, "inner join");
  EXPECT_EQ(relda, std::string(ActionSiteObjectsQuery::Relda));
}

class ActionSiteObjectsTest : public RoutineTest {
protected:
  void SetUp() override {
    RoutineTest::SetUp();
    SetServer(1);
    Insert("SITENAMEMAP", {{"SiteID", "3"}, {"Sitename", "'ActionSite'"}, {"SiteURL", "'http://x/'"},
                           {"UndecoratedSitename", "'ActionSite'"}});
    connection = Connect();
  }

  // An object in its latest version; returns its change stamp.
  std::uint64_t Add(int id, int contentType, int parentID, const std::string& name, const std::string& fields) {
    const std::string version = "'\\x000000" + std::string(id < 16 ? "0" : "") + ToHex(id) + "'::bytea";
    const std::string isRemedo = contentType == 0 && id != 0 ? "1" : "0";
    Insert("VERSIONS", {{"Sitename", "'ActionSite'"}, {"ID", std::to_string(id)}, {"IsRemedo", isRemedo},
                        {"FirstVersion", version}, {"LatestVersion", version}});
    Insert("LOCAL_OBJECT_DEFS", {{"Sitename", "'ActionSite'"},
                                 {"ID", std::to_string(id)},
                                 {"IsRemedo", isRemedo},
                                 {"Version", version},
                                 {"ContentType", std::to_string(contentType)},
                                 {"ParentID", std::to_string(parentID)},
                                 {"Name", "'" + name + "'"},
                                 {"Username", "'op'"},
                                 {"Fields", "convert_to('" + fields + "', 'UTF8')"}});
    return std::stoull(Rows("SELECT Sequence FROM LOCAL_OBJECT_DEFS WHERE ID = " + std::to_string(id)));
  }

  static std::string ToHex(int value) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (; value > 0; value /= 16) text.insert(text.begin(), digits[value % 16]);
    return text.empty() ? "0" : text;
  }

  static std::string Fields(const char* name) {
    ContentField field;
    field.Name.Assign("Remedo Type");
    field.Contents.Assign(UTF8Ref(std::string_view(name)));
    return DatabaseObject::SerializeFieldsXML({field}).ToStdString();
  }

  std::vector<DatabaseObject> Fetch(SequenceRange range, ObjectRowErrors& errors, const ActionSiteNameSet& names = {}) {
    std::vector<DatabaseObject> rows;
    VectorRowReceiver<DatabaseObject> receiver(rows);
    FetchActionSiteObjects(*connection, range, receiver, errors, names);
    return rows;
  }

  static std::vector<std::uint32_t> IDs(const std::vector<DatabaseObject>& rows) {
    std::vector<std::uint32_t> ids;
    for (const DatabaseObject& row : rows) ids.push_back(row.ID);
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  std::unique_ptr<DatabaseConnection> connection;
};

TEST_F(ActionSiteObjectsTest, ReadsAfterTheLowerEndUpToTheUpper) {
  const std::uint64_t first = Add(10, 0, 0, "First", Fields("Task"));
  const std::uint64_t second = Add(11, 5, 0, "Second", "");
  const std::uint64_t third = Add(0, 0, 0, "NoID", "");
  Add(13, 0, 1, "Hidden", "");   // a stopped version
  Add(14, 6, 1, "Questions", "");  // kind 6 is read even when stopped
  Add(15, 7, 0, "Action", "");   // actions are not objects of this read
  ObjectRowErrors errors;
  EXPECT_EQ(IDs(Fetch({first, third}, errors)), (std::vector<std::uint32_t>{0, 11}));
  EXPECT_EQ(IDs(Fetch({0, first}, errors)), (std::vector<std::uint32_t>{10}));
  EXPECT_EQ(IDs(Fetch({second, second}, errors)), std::vector<std::uint32_t>{});
  const std::vector<DatabaseObject> all = Fetch({0, third + 100}, errors);
  EXPECT_EQ(IDs(all), (std::vector<std::uint32_t>{0, 10, 11, 14}));
  EXPECT_TRUE(errors.empty());
  for (const DatabaseObject& object : all) {
    EXPECT_EQ(object.SiteID, 3);
    EXPECT_EQ(object.Sitename.ToStdString(), "ActionSite");
    EXPECT_EQ(object.IsRemedo, object.ID == 10) << object.ID << ": a remedo needs an ID";
    if (object.ID == 10) {
      EXPECT_EQ(object.FindField("Remedo Type", 0).ToStdString(), "Task");
      EXPECT_EQ(object.Username.ToStdString(), "op");
      EXPECT_EQ(object.LatestVersion.Counter(0), 10u);
    }
  }
}

TEST_F(ActionSiteObjectsTest, NamesFilterWithoutCaseAndBadRowsBecomeErrors) {
  Add(10, 0, 0, "First", "");
  Add(11, 0, 0, "Bad", "not a document");
  Add(12, 0, 0, "Third", "");
  ObjectRowErrors errors;
  EXPECT_EQ(IDs(Fetch({0, 1u << 30}, errors, {"FIRST", "third", "x'); drop table VERSIONS; --"})),
            (std::vector<std::uint32_t>{10, 12}));
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(IDs(Fetch({0, 1u << 30}, errors)), (std::vector<std::uint32_t>{10, 12}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].Description.ToStdString(), "remedo #11 'Bad'");
  EXPECT_FALSE(errors[0].Message.Empty());
}

TEST_F(ActionSiteObjectsTest, TheActionSiteResourceEndsWithTheErrorTrailerUncompressed) {
  const std::uint64_t first = Add(10, 0, 0, "First", "");
  Add(11, 0, 0, "Bad", "<x");
  ServerDataTestRequest request(*connection, "/data/action-site?sequence=(0," + std::to_string(first + 10) + ")");
  request.headers.Add("Accept-Encoding", "deflate");
  ServeActionSite(request.context);
  EXPECT_EQ(request.response.GetStatusCode(), 200);
  EXPECT_EQ(request.response.GetHeaders().FindFirst("Content-Encoding").ToStdString(), "");
  ObjectRowErrors ignored;
  const std::vector<DatabaseObject> firstOnly = Fetch({0, first}, ignored);
  ASSERT_EQ(firstOnly.size(), 1u);
  const DatabaseObject& object = firstOnly[0];
  std::string row;
  StringReceiver rowReceiver(row);
  WriteObjectDefinitionRow(rowReceiver, object);
  const std::string body = request.Body();
  ASSERT_GT(body.size(), 1 + row.size() + 1 + 4);
  EXPECT_EQ(body.substr(0, 1 + row.size()), "\x01" + row);
  EXPECT_EQ(body.substr(1 + row.size(), 5), std::string("\x00\x01\0\0\0", 5));
  const std::string description = "remedo #11 'Bad'";
  EXPECT_EQ(body.substr(1 + row.size() + 5, 4 + description.size()),
            std::string(1, static_cast<char>(description.size())) + std::string(3, '\0') + description);

  ServerDataTestRequest bad(*connection, "/data/action-site?sequence=5,9");
  EXPECT_THROW(ServeActionSite(bad.context), BadSequenceURLParameter);
  EXPECT_EQ(bad.response.GetStatusCode(), 0);
}

}  // namespace
