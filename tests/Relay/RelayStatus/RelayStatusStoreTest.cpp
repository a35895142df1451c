#include "Relay/RelayStatus/RelayStatusStore.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCStatement.h"
#include "tests/Support/RecordingConnection.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using Row = std::tuple<int, std::string, int>;

class RelayStatusStoreTest : public SchemaDatabaseTest {
protected:
  void SetUp() override {
    SchemaDatabaseTest::SetUp();
    connection_ = Connect();
  }

  void Execute(const std::string& sql) const {
    ODBCStatement(connection_->GetODBCConnection()).ExecuteDirect(UTF8Ref(sql));
  }

  std::vector<Row> Rows() const {
    ODBCStatement statement(connection_->GetODBCConnection());
    statement.ExecuteDirect(UTF8Ref("SELECT ComputerID, SiteURL, SiteVersion FROM RELAYSTATUS ORDER BY 1, 2"));
    std::vector<Row> rows;
    while (statement.Fetch())
      rows.emplace_back(std::stoi(statement.GetStringColumn(1).ToStdString()), statement.GetStringColumn(2).ToStdString(),
                        std::stoi(statement.GetStringColumn(3).ToStdString()));
    return rows;
  }

  void Record(std::int32_t relay, const std::string& name, std::int32_t value) {
    store_.Lock().Statuses()[relay][name] = value;
  }
  RelayStatusStore::StatusMap Held() { return store_.Lock().Statuses(); }

  RelayStatusStore store_;
  std::unique_ptr<DatabaseConnection> connection_;
};

}  // namespace

TEST_F(RelayStatusStoreTest, WritesEveryEntryOverTheStoredRowsAndEmptiesTheStore) {
  Execute("INSERT INTO RELAYSTATUS (ComputerID, SiteURL, SiteVersion) VALUES (7, 'http://a/site', 1), "
          "(8, 'http://a/site', 4)");
  Record(7, "http://a/site", 5);
  Record(7, "http://b/gr\xc3\xbcn", 2);
  Record(-3, "http://a/site", 9);
  StoreRelayStatus(store_, Server().Parameters(DatabaseName()));
  EXPECT_TRUE(Held().empty());
  EXPECT_EQ(Rows(), (std::vector<Row>{{-3, "http://a/site", 9},
                                      {7, "http://a/site", 5},
                                      {7, "http://b/gr\xc3\xbcn", 2},
                                      {8, "http://a/site", 4}}));
}

TEST_F(RelayStatusStoreTest, AnEmptyStoreWritesNothing) {
  StoreRelayStatus(store_, Server().Parameters(DatabaseName()));
  EXPECT_TRUE(Rows().empty());
}

// Entries already written stay too: writing them again sets the same values.
TEST_F(RelayStatusStoreTest, AFailedRunKeepsEveryEntry) {
  const std::string tooLong = "http://relay/" + std::string(300, 'x');
  Record(1, "http://a/site", 3);
  Record(2, tooLong, 4);
  EXPECT_ANY_THROW(StoreRelayStatus(store_, *connection_));
  EXPECT_EQ(Held().size(), 2u);
  EXPECT_EQ(Rows(), (std::vector<Row>{{1, "http://a/site", 3}}));

  // No such database: the run ends when it connects.
  EXPECT_ANY_THROW(StoreRelayStatus(store_, Server().Parameters(DatabaseName() + "_absent")));
  EXPECT_EQ(Held().size(), 2u);

  store_.Lock().Statuses().erase(2);
  StoreRelayStatus(store_, *connection_);
  EXPECT_TRUE(Held().empty());
}

// The other servers get the call escape; names are bound as 256-character
// wide text whatever their length.
TEST_F(RelayStatusStoreTest, OtherServersGetTheCallEscape) {
  for (const DatabaseKind kind : {DatabaseKind::SQLServer, DatabaseKind::Relda}) {
    RecordingConnection recording(kind);
    RecordingConnection::TakeStatements();
    Record(4, "http://a/site", 1);
    Record(4, "http://b/site", 2);
    StoreRelayStatus(store_, recording.Connection());
    EXPECT_EQ(RecordingConnection::TakeStatements(), std::vector<std::string>{"{call update_relaystatus( ?, ?, ? )}"});
    EXPECT_TRUE(Held().empty());
  }
}
