#include "Shared/Database/Schema/ActionStateStrings.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCParameters.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/ODBCTransaction.h"

#include <vector>

namespace {

constexpr ActionStateString namedStates[] = {
    {0, "Not Relevant"},
    {1, "Evaluating"},
    {2, "Running"},
    {3, "Fixed"},
    {4, "Failed"},
    {5, "Locked"},
    {6, "Waiting for Downloads"},
    {7, "Waiting for Restart"},
    {8, "Waiting for User Input"},
    {9, "Constrained by Retry Delay"},
    {10, "Constrained by Action Dependency"},
    {11, "Constrained by Time Range"},
    {12, "Constrained by Date Range"},
    {14, "Constrained by Distribution Time"},
    {15, "Constrained by Active User Condition"},
    {16, "Constrained by Properties Condition"},
    {17, "User Cancelled"},
    {18, "Download Failed"},
    {19, "Waiting for User Login"},
    {20, "Expired before execution"},
    {21, "Postponed by User"},
    {22, "Restart Waiting for User Input"},
    {23, "Invalid Action Signature"},
    {24, "Restart Cancelled by User"},
    {25, "Constrained by Client Version"},
    {26, "Action Files in Use"},
    {27, "Pending Offer Acceptance"},
    {28, "Offers Disabled"},
    {29, "Constrained by Client Setting __ORVClient_Download_PreCacheStageLimitMB"},
    {30, "Constrained by Client Setting __ORVClient_Download_MinimumDiskFreeMB"},
    {31, "Download Hash Mismatch"},
    {32, "Transcoding Error"},
    {33, "Pending Client Restart"},
    {34, "Terminated on Timeout"},
    {35, "Abandoned on Timeout"},
    {36, "Constrained by Plugin Interrupted"},
    {37, "Constrained by Download Size Limit"},
};

std::vector<ActionStateString> AllStates() {
  std::vector<ActionStateString> states(std::begin(namedStates), std::end(namedStates));
  for (std::int32_t state = -1; state >= -17; --state) states.push_back({state, "<error>"});
  return states;
}

}  // namespace

std::span<const ActionStateString> ActionStateStrings() {
  static const std::vector<ActionStateString> states = AllStates();
  return states;
}

void InsertActionStateStrings(DatabaseConnection& connection) {
  ODBCTransaction transaction(connection.GetODBCConnection());
  {
    ODBCStatement remove(connection.GetODBCConnection());
    remove.ExecuteDirect("delete from ACTIONSTATESTRINGS");
  }
  ODBCStatement insert(connection.GetODBCConnection());
  insert.Prepare("insert into ACTIONSTATESTRINGS (ActionState, ActionStateString) values (?, ?)");
  SQLINTEGER state = 0;
  insert.CheckResult(SQLBindParameter(insert.GetHandle(), 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &state,
                                      0, nullptr));
  WideStringParameter text;
  for (const ActionStateString& row : ActionStateStrings()) {
    state = row.state;
    text.Bind(insert, 2, UTF8Ref(row.text));
    insert.Execute();
    insert.CloseCursor();
  }
  transaction.Commit();
}
