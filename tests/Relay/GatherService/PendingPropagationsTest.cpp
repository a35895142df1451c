#include "Relay/GatherService/PendingPropagations.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/Queries/LastUsedSequence.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PendingPropagationsTest : public SchemaDatabaseTest {
protected:
  void SetUp() override {
    SchemaDatabaseTest::SetUp();
    connection_ = Connect();
  }
  void Queue(int type, const std::string& name) {
    ODBCStatement(connection_->GetODBCConnection())
        .ExecuteDirect(UTF8Ref("INSERT INTO PENDING_PROPAGATIONS (SiteType, Name) VALUES (" + std::to_string(type) +
                               ", '" + name + "')"));
  }
  std::string Count() {
    ODBCStatement statement(connection_->GetODBCConnection());
    statement.ExecuteDirect(UTF8Ref("SELECT count(*) FROM PENDING_PROPAGATIONS"));
    statement.Fetch();
    return statement.GetStringColumn(1).ToStdString();
  }
  static std::vector<std::string> Describe(const std::set<PropagationSite>& sites) {
    std::vector<std::string> texts;
    for (const PropagationSite& site : sites) {
      switch (site.Type()) {
        case PropagationSite::Master: texts.push_back("master"); break;
        case PropagationSite::Operator: texts.push_back("operator " + std::string(site.GetOperatorName().View())); break;
        case PropagationSite::Custom: texts.push_back("custom " + std::string(site.GetCustomSiteName().Name().View())); break;
        case PropagationSite::Mailbox: texts.push_back("mailbox"); break;
      }
    }
    return texts;
  }

  std::unique_ptr<DatabaseConnection> connection_;
};

TEST_F(PendingPropagationsTest, RowsUpToTheStampBecomeSitesEachOnceAndAreDeletedUpToTheSameStamp) {
  Queue(2, "Patches");
  Queue(0, "ignored");
  Queue(1, "alice");
  Queue(1, "ALICE");
  Queue(0, "");
  Queue(3, "Reports");
  Queue(2, "trailing space ");
  const std::int64_t stamp = GetLastUsedSequence(*connection_);
  Queue(1, "bob");  // after the stamp: stays for the next pass

  EXPECT_EQ(Describe(ReadPendingPropagations(*connection_, stamp)),
            (std::vector<std::string>{"master", "operator alice", "custom Patches", "custom Reports"}));
  DeletePendingPropagations(*connection_, stamp);
  EXPECT_EQ(Count(), "1");
  EXPECT_EQ(Describe(ReadPendingPropagations(*connection_, GetLastUsedSequence(*connection_))),
            (std::vector<std::string>{"operator bob"}));
}

TEST_F(PendingPropagationsTest, AnEmptyQueueGivesNoSite) {
  EXPECT_TRUE(ReadPendingPropagations(*connection_, std::int64_t{1} << 62).empty());
}

}  // namespace
