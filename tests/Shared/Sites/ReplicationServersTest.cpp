#include "Shared/Sites/ReplicationServers.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCStatement.h"
#include "tests/Shared/Database/Queries/ServerDataTestContext.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ReplicationServersTest : public SchemaDatabaseTest {
protected:
  void SetUp() override {
    SchemaDatabaseTest::SetUp();
    connection_ = Connect();
    Run("DELETE FROM DBINFO");
    Run("INSERT INTO DBINFO (Version, ServerID, DatabaseEpoch) VALUES ('1', 2, now())");
  }

  void Run(const std::string& sql) { ODBCStatement(connection_->GetODBCConnection()).ExecuteDirect(sql); }
  std::string Value(const std::string& sql) {
    ODBCStatement statement(connection_->GetODBCConnection());
    statement.ExecuteDirect(sql);
    if (!statement.Fetch()) return "(none)";
    return statement.GetStringColumn(1).ToStdString();
  }
  static ReplicationServer Server(const char* dns, const char* url, std::int64_t interval) {
    return {AutoUString<UTF8>(UTF8Ref(std::string_view(dns))), AutoUString<UTF8>(UTF8Ref(std::string_view(url))), interval};
  }

  std::unique_ptr<DatabaseConnection> connection_;
};

TEST_F(ReplicationServersTest, ServerIDAndItsResource) {
  EXPECT_EQ(GetServerID(*connection_), 2);
  Run("UPDATE DBINFO SET ServerID = 200");
  ServerDataTestRequest request(*connection_, "/data/server-id");
  ServeServerID(request.context);
  EXPECT_EQ(request.Body(), std::string("\xC8", 1));
  Run("DELETE FROM DBINFO");
  EXPECT_THROW(GetServerID(*connection_), NothingReturnedFromQuery);
}

TEST_F(ReplicationServersTest, UpdatedServersReadBackInWholeSeconds) {
  EXPECT_TRUE(GetReplicationServers(*connection_).empty());
  EXPECT_EQ(CountReplicationServers(*connection_), 0);
  ReplicationServerMap servers;
  servers[2] = Server("two.test", "http://two.test:52311", 3'600'000'000);
  servers[0] = Server("zero.test", "http://zero.test:52311", 1'500'000);
  UpdateReplicationServers(*connection_, servers);
  EXPECT_EQ(Value("SELECT IntervalSeconds FROM REPLICATION_SERVERS WHERE ServerID = 0"), "1");
  // The change raises this server's counter and leaves the row without an origin.
  EXPECT_EQ(Value("SELECT encode(ManyVersion, 'hex') FROM REPLICATION_SERVERS WHERE ServerID = 2"),
            "000000000000000000000001");
  EXPECT_EQ(Value("SELECT count(*) FROM REPLICATION_SERVERS WHERE OriginServerID IS NULL"), "2");

  const ReplicationServerMap read = GetReplicationServers(*connection_);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read.at(2).dns.Ref().View(), "two.test");
  EXPECT_EQ(read.at(2).url.Ref().View(), "http://two.test:52311");
  EXPECT_EQ(read.at(2).interval, 3'600'000'000);
  EXPECT_EQ(read.at(0).interval, 1'000'000);
  EXPECT_EQ(GetReplicationServer(*connection_, 2).dns.Ref().View(), "two.test");
  EXPECT_EQ(CountReplicationServers(*connection_), 2);

  servers.erase(0);
  servers[2].dns = AutoUString<UTF8>(UTF8Ref("renamed.test"));
  UpdateReplicationServers(*connection_, servers);
  EXPECT_EQ(GetReplicationServer(*connection_, 2).dns.Ref().View(), "renamed.test");
  EXPECT_EQ(Value("SELECT encode(ManyVersion, 'hex') FROM REPLICATION_SERVERS WHERE ServerID = 2"),
            "000000000000000000000002");

  Run("UPDATE REPLICATION_SERVERS SET IsDeleted = 1 WHERE ServerID = 0");
  EXPECT_THROW(GetReplicationServer(*connection_, 0), NoSuchReplicationServer);
  EXPECT_THROW(GetReplicationServer(*connection_, 9), NoSuchReplicationServer);
  EXPECT_EQ(GetReplicationServers(*connection_).count(0), 0u);
  EXPECT_EQ(CountReplicationServers(*connection_), 1);
}

TEST_F(ReplicationServersTest, WebUISiteVersionOnlyRises) {
  Run("ALTER TABLE WEBUI_SITES ALTER COLUMN ManyVersion DROP NOT NULL");
  Run("INSERT INTO WEBUI_SITES (ID, URL, Name, Masthead, Version, IsDeleted) VALUES (1, 'http://s.test/a', 'a', '', 5, 0)");
  const struct {
    const char* url;
    std::int32_t version;
    const char* stored;
  } cases[] = {{"http://s.test/a", 3, "5"}, {"http://s.test/a", 5, "5"}, {"http://s.test/b", 9, "5"},
               {"http://s.test/a", 8, "8"}};
  for (const auto& c : cases) {
    RaiseWebUISiteVersion(*connection_, UTF8Ref(std::string_view(c.url)), c.version);
    EXPECT_EQ(Value("SELECT Version FROM WEBUI_SITES WHERE ID = 1"), c.stored) << c.url << " " << c.version;
  }
}

TEST(SplitObjectID, ServerAndObjectParts) {
  const struct {
    std::uint32_t id;
    std::uint8_t server;
    std::uint32_t object;
  } cases[] = {{5u * (1u << 24) + 16, 5, 16},
               {0x7F000001u, 31, 0x60000001u},
               {0x80000007u, 0, 7},
               {0x00FFFFFFu, 0, 0x00FFFFFFu}};
  for (const auto& c : cases) {
    const SplitObjectIDResult parts = SplitObjectID(c.id);
    EXPECT_EQ(parts.serverID, c.server) << c.id;
    EXPECT_EQ(parts.objectNumber, c.object) << c.id;
  }
}

}  // namespace
