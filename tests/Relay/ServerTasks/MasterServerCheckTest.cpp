#include "Relay/ServerTasks/MasterServerCheck.h"

#include "Shared/Database/AdminFields.h"
#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

class MasterServerCheckTest : public SchemaDatabaseTest {
protected:
  void SetUp() override {
    SchemaDatabaseTest::SetUp();
    connection_ = Connect();
  }

  void SetServerID(int id) {
    Run("DELETE FROM DBINFO");
    Run("INSERT INTO DBINFO (Version, ServerID, DatabaseEpoch) VALUES ('1', " + std::to_string(id) + ", now())");
  }
  void Run(const std::string& sql) { ODBCStatement(connection_->GetODBCConnection()).ExecuteDirect(UTF8Ref(sql)); }

  std::unique_ptr<DatabaseConnection> connection_;
};

TEST_F(MasterServerCheckTest, TheLowBytesOfTheMasterFieldAndTheServerIDDecide) {
  const struct {
    std::optional<std::string> field;
    int serverID;
    int masterID;
    bool master;
  } cases[] = {
      {std::nullopt, 0, 0, true},  // no field: master 0, so server 0 is the master
      {std::nullopt, 2, 0, false},
      {"1", 1, 1, true},
      {"1", 2, 1, false},
      {"abc", 0, 0, true},  // not a numeral: master 0
      {"", 3, 0, false},
      {"258", 2, 2, true},  // compared by the low byte
      {"4294967295", 255, 255, true},
  };
  for (const auto& c : cases) {
    const std::string label = c.field.value_or("<absent>") + " on server " + std::to_string(c.serverID);
    SetServerID(c.serverID);
    if (c.field)
      SetAdminField(*connection_, MasterServerIDFieldID, UTF8Ref(*c.field));
    else
      DeleteAdminField(*connection_, MasterServerIDFieldID);
    EXPECT_EQ(GetMasterServerID(*connection_), c.masterID) << label;
    EXPECT_EQ(IsMasterDSAServer(*connection_), c.master) << label;
  }
}

TEST_F(MasterServerCheckTest, ANumeralBeyond32BitsAndAMissingServerRowRaise) {
  SetServerID(0);
  SetAdminField(*connection_, MasterServerIDFieldID, UTF8Ref("4294967296"));
  EXPECT_THROW(GetMasterServerID(*connection_), NumeralTooLarge);

  DeleteAdminField(*connection_, MasterServerIDFieldID);
  Run("DELETE FROM DBINFO");
  EXPECT_THROW(IsMasterDSAServer(*connection_), NothingReturnedFromQuery);
}

}  // namespace
