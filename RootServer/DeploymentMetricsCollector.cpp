#include "RootServer/DeploymentMetricsCollector.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCTransaction.h"

#include <optional>

void DeploymentMetricsCollector::CollectInTransaction(DatabaseConnection& connection,
                                                      DeploymentMetricsResults& results) {
  std::optional<ODBCTransaction> transaction;
  switch (mode_) {
    case TransactionMode::None: break;
    case TransactionMode::ReadUncommitted:
      transaction.emplace(connection.GetODBCConnection(), SQL_TXN_READ_UNCOMMITTED);
      break;
    case TransactionMode::CurrentLevel: transaction.emplace(connection.GetODBCConnection(), 0); break;
  }
  Collect(connection, results);
  if (transaction) transaction->Commit();
}
