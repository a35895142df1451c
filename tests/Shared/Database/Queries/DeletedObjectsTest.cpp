#include "Shared/Database/Interface/SequenceRange.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/Queries/DeletedObjects.h"
#include "Shared/Database/Queries/LastUsedSequence.h"
#include "tests/Shared/Database/Queries/ServerDataTestContext.h"
#include "tests/Shared/Database/Schema/RoutineTest.h"
#include "tests/Support/RecordingConnection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(SequenceRangeTest, ParsesPairsAndRejectsEverythingElse) {
  const SequenceRange range = ParseSequenceRange("(5,9)");
  EXPECT_EQ(range.lower, 5u);
  EXPECT_EQ(range.upper, 9u);
  EXPECT_EQ(ParseSequenceRange("(7,7)").upper, 7u);
  for (const char* bad : {"(9,5)", "5,9", "(5)", "", "(,9)", "(5,)", "(-1,9)", "( 5,9)", "(5,9", "(5,9)x",
                          "(5,99999999999999999999)"}) {
    SCOPED_TRACE(bad);
    try {
      ParseSequenceRange(UTF8Ref(std::string_view(bad)));
      ADD_FAILURE() << "accepted";
    } catch (const BadSequenceURLParameter& error) {
      EXPECT_STREQ(error.what(), "Bad sequence parameter");
    }
  }
}

TEST(DeletedObjectsStatementTest, SQLServerAndReldaCallTheProcedure) {
  for (DatabaseKind kind : {DatabaseKind::SQLServer, DatabaseKind::Relda}) {
    RecordingConnection connection(kind);
    RecordingConnection::TakeStatements();
    std::vector<DeletedObjectRow> rows;
    VectorRowReceiver<DeletedObjectRow> receiver(rows);
    FetchDeletedObjects(connection.Connection(), SequenceRange{5, 9}, receiver);
    EXPECT_THROW(GetLastUsedSequence(connection.Connection()), NothingReturnedFromQuery);
    EXPECT_EQ(RecordingConnection::TakeStatements(),
              (std::vector<std::string>{"{call fetch_deletedObjects( ?, ? )}", "{call get_LastUsedSequence( ? )}"}));
  }
}

class DeletedObjectsTest : public RoutineTest {
protected:
  // An action-site object in its latest version; returns its change stamp.
  std::uint64_t AddObject(int id, int contentType, int parentID) {
    const std::string version = "'\\x00000001'::bytea";
    Insert("VERSIONS", {{"Sitename", "'ActionSite'"},
                        {"ID", std::to_string(id)},
                        {"IsRemedo", contentType == 0 ? "1" : "0"},
                        {"FirstVersion", version},
                        {"LatestVersion", version}});
    Insert("LOCAL_OBJECT_DEFS", {{"Sitename", "'ActionSite'"},
                                 {"ID", std::to_string(id)},
                                 {"IsRemedo", contentType == 0 ? "1" : "0"},
                                 {"Version", version},
                                 {"ContentType", std::to_string(contentType)},
                                 {"ParentID", std::to_string(parentID)}});
    return std::stoull(Rows("SELECT Sequence FROM LOCAL_OBJECT_DEFS WHERE ID = " + std::to_string(id)));
  }

  std::vector<DeletedObjectRow> Fetch(std::uint64_t lower, std::uint64_t upper) {
    std::vector<DeletedObjectRow> rows;
    VectorRowReceiver<DeletedObjectRow> receiver(rows);
    FetchDeletedObjects(*connection, SequenceRange{lower, upper}, receiver);
    std::sort(rows.begin(), rows.end());  // the procedure promises no order
    return rows;
  }

  void SetUp() override {
    RoutineTest::SetUp();
    connection = Connect();
  }

  std::unique_ptr<DatabaseConnection> connection;
};

TEST_F(DeletedObjectsTest, ReadsDeletedRemedosFilesAndPropertiesWithBothEndsIncluded) {
  const std::uint64_t remedo = AddObject(10, 0, 1);
  const std::uint64_t file = AddObject(11, 2, 1);
  AddObject(12, 0, 0);  // live
  AddObject(13, 7, 1);  // an action: not an object of this list
  const std::uint64_t idZero = AddObject(0, 0, 1);
  EXPECT_EQ(Fetch(0, 1u << 30),
            (std::vector<DeletedObjectRow>{{0, false}, {10, true}, {11, false}}));
  EXPECT_EQ(Fetch(remedo, file), (std::vector<DeletedObjectRow>{{10, true}, {11, false}}));
  EXPECT_EQ(Fetch(file, file), (std::vector<DeletedObjectRow>{{11, false}}));
  EXPECT_EQ(Fetch(idZero + 1, idZero + 100), std::vector<DeletedObjectRow>{});
  EXPECT_EQ(GetLastUsedSequence(*connection), static_cast<std::int64_t>(idZero));
}

TEST_F(DeletedObjectsTest, TheResourceStreamsTheRangeOfItsParameter) {
  const std::uint64_t remedo = AddObject(10, 0, 1);
  AddObject(11, 2, 1);
  ServerDataTestRequest request(*connection, "/data/deleted-objects?sequence=(" + std::to_string(remedo) + "," +
                                                 std::to_string(remedo) + ")");
  ServeDeletedObjects(request.context);
  EXPECT_EQ(request.response.GetStatusCode(), 200);
  EXPECT_EQ(request.Body(), std::string("\x01\x0a\0\0\0\x01\x00", 7));

  ServerDataTestRequest whole(*connection, "/data/deleted-objects");
  ServeDeletedObjects(whole.context);
  EXPECT_EQ(whole.Body().size(), 2 * 6 + 1u);

  ServerDataTestRequest bad(*connection, "/data/deleted-objects?sequence=(9,5)");
  EXPECT_THROW(ServeDeletedObjects(bad.context), BadSequenceURLParameter);
  EXPECT_EQ(bad.response.GetStatusCode(), 0) << "nothing may be sent before the range is known";
}

TEST_F(DeletedObjectsTest, TheSequenceResourceAnswersEightBytes) {
  const std::uint64_t stamp = AddObject(10, 0, 1);
  ServerDataTestRequest request(*connection, "/data/sequence");
  ServeLastUsedSequence(request.context);
  std::string expected;
  for (int i = 0; i < 8; ++i) expected.push_back(static_cast<char>((stamp >> (8 * i)) & 0xff));
  EXPECT_EQ(request.Body(), expected);
}

}  // namespace
