#include "Shared/Database/Interface/ActionSiteStatusLog.h"
#include "Shared/Database/Queries/ActionSiteActions.h"
#include "Shared/Database/Queries/ActionSiteChanges.h"
#include "Shared/Database/Queries/LastUsedSequence.h"
#include "tests/Shared/Database/Schema/RoutineTest.h"
#include "tests/Support/RecordingConnection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class RecordingStatusLog : public ActionSiteStatusLog {
public:
  void PushContext(UTF8Ref context) override { events.push_back("push " + context.ToStdString()); }
  void AddMessage(UTF8Ref) override { events.push_back("message"); }
  void PopContext() override { events.push_back("pop"); }
  std::vector<std::string> events;
};

class ActionSiteChangesTest : public RoutineTest {
protected:
  void SetUp() override {
    RoutineTest::SetUp();
    SetServer(1);
    Insert("SITENAMEMAP", {{"SiteID", "3"},
                           {"Sitename", "'ActionSite'"},
                           {"SiteURL", "'http://x/'"},
                           {"UndecoratedSitename", "'ActionSite'"}});
    connection = Connect();
  }

  static std::string Version(int id) {
    return "'\\x" + std::string(6, '0') + (id < 10 ? "0" : "") + std::to_string(id) + "'::bytea";
  }

  void AddObject(int id, int contentType, int parentID, const std::string& fields = "") {
    const std::string isRemedo = contentType == 0 ? "1" : "0";
    Insert("VERSIONS", {{"Sitename", "'ActionSite'"},
                        {"ID", std::to_string(id)},
                        {"IsRemedo", isRemedo},
                        {"FirstVersion", Version(id)},
                        {"LatestVersion", Version(id)}});
    Insert("LOCAL_OBJECT_DEFS", {{"Sitename", "'ActionSite'"},
                                 {"ID", std::to_string(id)},
                                 {"IsRemedo", isRemedo},
                                 {"Version", Version(id)},
                                 {"ContentType", std::to_string(contentType)},
                                 {"ParentID", std::to_string(parentID)},
                                 {"Name", "'Object'"},
                                 {"Fields", "convert_to('" + fields + "', 'UTF8')"}});
  }

  void AddAction(int id, bool deleted) {
    Insert("VERSIONS", {{"Sitename", "'ActionSite'"},
                        {"ID", std::to_string(id)},
                        {"IsRemedo", "0"},
                        {"FirstVersion", Version(id)},
                        {"LatestVersion", Version(id)}});
    Insert("ACTION_FLAGS", {{"ActionID", std::to_string(id)},
                            {"IssuerID", "1"},
                            {"IsDeleted", deleted ? "1" : "0"},
                            {"ManyVersion", Version(id)}});
    Insert("ACTION_DEFS",
           {{"ID", std::to_string(id)}, {"Version", Version(id)}, {"ContentType", "7"}, {"Name", "'Action'"}});
  }

  std::unique_ptr<DatabaseConnection> connection;
};

TEST_F(ActionSiteChangesTest, ObjectsActionsDeletionsAndErrorsOfOneRange) {
  AddObject(10, 0, 0);
  AddObject(11, 2, 1); // a deleted file
  AddObject(12, 0, 0, "broken");
  AddAction(20, false);
  AddAction(21, true);
  ActionSiteObjectMap objects;
  std::vector<DeletedObjectRow> deleted;
  RecordingStatusLog log;
  const std::uint64_t upper = FetchActionSiteChanges(*connection, objects, 0, true, &log, &deleted, nullptr);
  EXPECT_EQ(upper, static_cast<std::uint64_t>(GetLastUsedSequence(*connection)));
  std::vector<ActionSiteObjectKey> keys;
  for (const auto& entry : objects) keys.push_back(entry.first);
  EXPECT_EQ(keys, (std::vector<ActionSiteObjectKey>{{10, true}, {20, false}}));
  std::sort(deleted.begin(), deleted.end());
  EXPECT_EQ(deleted, (std::vector<DeletedObjectRow>{{11, false}, {21, false}}));
  EXPECT_EQ(log.events, (std::vector<std::string>{"push remedo #12 'Object'", "message", "pop"}));

  ActionSiteObjectMap later;
  std::vector<DeletedObjectRow> laterDeleted;
  EXPECT_EQ(FetchActionSiteChanges(*connection, later, upper, false, nullptr, &laterDeleted, nullptr), upper);
  EXPECT_TRUE(later.empty());
}

} // namespace

namespace {

TEST(ActionSiteChangesStatementTest, SQLServerAndReldaTexts) {
  for (DatabaseKind kind : {DatabaseKind::SQLServer, DatabaseKind::Relda}) {
    RecordingConnection connection(kind);
    RecordingConnection::TakeStatements();
    std::vector<DatabaseObject> rows;
    VectorRowReceiver<DatabaseObject> receiver(rows);
    ObjectRowErrors errors;
    FetchActions(connection.Connection(), SequenceRange{5, 9}, receiver, 7, true, errors);
    std::vector<DeletedObjectRow> deleted;
    MakeObjectIDs ids(deleted);
    FetchDeletedActionIDs(connection.Connection(), SequenceRange{5, 9}, ids);
    const std::vector<std::string> statements = RecordingConnection::TakeStatements();
    EXPECT_NE(std::find(statements.begin(), statements.end(), "{call fetch_actions( ?, ?, ?, ? )}"),
              statements.end());
    EXPECT_EQ(statements.back(), "SELECT ActionID from ACTION_FLAGS \n\tWHERE IsDeleted = 1 \n\tAND Sequence BETWEEN ? "
                                 "AND ? \n");
  }
}

}  // namespace
