#include "Shared/Database/DatabaseTransaction.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCTransaction.h"

DatabaseTransaction::DatabaseTransaction(DatabaseConnection& connection)
    : transaction_(std::make_unique<ODBCTransaction>(connection.GetODBCConnection())) {}

DatabaseTransaction::DatabaseTransaction(DatabaseTransaction&&) noexcept = default;

DatabaseTransaction::~DatabaseTransaction() = default;

void DatabaseTransaction::Commit() {
  if (transaction_) transaction_->Commit();
}

bool DatabaseTransaction::IsOwner() const noexcept { return transaction_ && transaction_->IsOwner(); }
