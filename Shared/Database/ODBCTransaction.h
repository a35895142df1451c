// A scoped, nestable transaction on one connection. The first transaction on
// a connection starts the database transaction and owns it; transactions
// made on that connection while the owner exists join it and send nothing.
// A joined transaction that rolls back dooms the whole: the owner's Commit
// then rolls back and raises ODBCNestedTransactionFailure. Leaving the scope
// without Commit rolls back.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"

#include <sql.h>

#include <cstdint>

// An owner was committed although a transaction joined to it rolled back.
class ODBCNestedTransactionFailure : public DebuggableException {};

class ODBCTransaction {
public:
  // An isolation level of 0 leaves the connection's level as it is; any
  // other (such as SQL_TXN_REPEATABLE_READ) holds until this transaction
  // ends, and the previous level returns then.
  explicit ODBCTransaction(SQLHDBC connection, std::uint32_t isolationLevel = 0);
  ODBCTransaction(const ODBCTransaction&) = delete;
  ODBCTransaction& operator=(const ODBCTransaction&) = delete;
  ~ODBCTransaction();

  // Does nothing once committed or rolled back. A failed COMMIT raises the
  // database error and leaves the transaction rolled back.
  void Commit();
  void Rollback();

  bool IsOwner() const noexcept { return owner_; }

private:
  void EndOwnedTransaction(SQLSMALLINT completion);
  void RestoreIsolationLevel() noexcept;

  SQLHDBC connection_;
  bool active_ = true;
  bool owner_ = false;
  SQLULEN savedIsolationLevel_ = 0;
};
