// The SQL Server and Relda statements, which no server here runs, as the
// recording driver sees them sent.
#include "Shared/Database/StatementText.h"
#include "Shared/Store/Actions/ActionAccess.h"
#include "Shared/Store/Actions/ActionStorage.h"
#include "Shared/Store/Actions/DeleteActions.h"
#include "tests/Shared/Database/Queries/ServerDataTestContext.h"
#include "tests/Shared/Store/Actions/ActionStorageTestSupport.h"
#include "tests/Support/RecordingConnection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ActionStatementKinds, EachKindSendsItsOwnText) {
  for (const DatabaseKind kind : {DatabaseKind::SQLServer, DatabaseKind::Relda}) {
    SCOPED_TRACE(kind == DatabaseKind::SQLServer ? "SQL Server" : "Relda");
    const RecordingConnection connection(kind);
    RecordingConnection::TakeStatements();

    DeleteActionRows(connection.Connection(), 12);
    EXPECT_EQ(RecordingConnection::TakeStatements(),
              (std::vector<std::string>{"{call action_delete( ? )}", "UPDATE ACTIONS SET IsDeleted = 1 WHERE ID = ?"}));

    TestServerDataUser user;
    user.userID = 2;
    user.showOtherUsersActions = false;
    EXPECT_FALSE(CanSeeAction(connection.Connection(), user, 12));
    const std::string join = kind == DatabaseKind::SQLServer ? " inner loop join" : " inner join";
    EXPECT_EQ(RecordingConnection::TakeStatements(),
              (std::vector<std::string>{"select D.ID \nfrom ACTION_DEFS D \n" + join +
                                        " ACTION_FLAGS A \n\ton D.ID = A.ActionID \n\tand A.IssuerID = ? \n where "
                                        "D.ID = ?"}));

    ActionMIMEFieldMap fields;
    fields.emplace(AutoUString<UTF8>(UTF8Ref("X-Fixlet-ID")), AutoUString<UTF8>(UTF8Ref("77")));
    WriteActionFields(connection.Connection(), 12, fields);
    EXPECT_EQ(RecordingConnection::TakeStatements(),
              (std::vector<std::string>{std::string(StatementText<ActionFieldsMerge>(kind))}));

    // Three targets go in one execution.
    const Action action(ActionStorageTest::MakeActionObject(12, "Patch"), ActionStorageTest::IssueTime);
    WriteActionTargetStatic(connection.Connection(), action);
    EXPECT_EQ(RecordingConnection::TakeStatements(),
              (std::vector<std::string>{std::string(StatementText<ActionTargetStaticMerge>(kind))}));
  }
}

}  // namespace
