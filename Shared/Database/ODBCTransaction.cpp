#include "Shared/Database/ODBCTransaction.h"

#include "Shared/Database/ODBCDiagnostics.h"
#include "Shared/Portable/Platform/CriticalSection.h"

#include <sqlext.h>

#include <exception>
#include <map>
#include <mutex>

namespace {

// Connections with an owning transaction, and whether a transaction joined
// to it rolled back.
struct TransactionRegistry {
  CriticalSection lock;
  std::map<SQLHDBC, bool> failed;
};

TransactionRegistry& Registry() {
  static TransactionRegistry registry;
  return registry;
}

SQLRETURN SetConnectionAttribute(SQLHDBC connection, SQLINTEGER attribute, SQLULEN value) {
  return SQLSetConnectAttr(connection, attribute, reinterpret_cast<SQLPOINTER>(value), SQL_IS_UINTEGER);
}

}  // namespace

ODBCTransaction::ODBCTransaction(SQLHDBC connection, std::uint32_t isolationLevel) : connection_(connection) {
  {
    TransactionRegistry& registry = Registry();
    std::lock_guard lock(registry.lock);
    if (!registry.failed.contains(connection)) {
      SetConnectionAttribute(connection, SQL_ATTR_AUTOCOMMIT, SQL_AUTOCOMMIT_OFF);
      registry.failed.emplace(connection, false);
      owner_ = true;
    }
  }
  if (isolationLevel != 0) {
    SQLULEN current = 0;
    SQLGetConnectAttr(connection, SQL_ATTR_TXN_ISOLATION, &current, SQL_IS_UINTEGER, nullptr);
    savedIsolationLevel_ = current;
    SetConnectionAttribute(connection, SQL_ATTR_TXN_ISOLATION, isolationLevel);
  }
}

ODBCTransaction::~ODBCTransaction() {
  if (active_) {
    try {
      Rollback();
    } catch (...) {
    }
  }
  RestoreIsolationLevel();
  if (owner_) {
    TransactionRegistry& registry = Registry();
    std::lock_guard lock(registry.lock);
    registry.failed.erase(connection_);
  }
}

void ODBCTransaction::Commit() {
  if (!active_) return;
  if (owner_) {
    bool failed = false;
    {
      TransactionRegistry& registry = Registry();
      std::lock_guard lock(registry.lock);
      failed = registry.failed[connection_];
    }
    if (failed) {
      Rollback();
      throw ODBCNestedTransactionFailure();
    }
    active_ = false;
    EndOwnedTransaction(SQL_COMMIT);
  } else {
    active_ = false;
  }
  RestoreIsolationLevel();
}

void ODBCTransaction::Rollback() {
  if (!active_) return;
  active_ = false;
  if (owner_) {
    EndOwnedTransaction(SQL_ROLLBACK);
  } else {
    TransactionRegistry& registry = Registry();
    std::lock_guard lock(registry.lock);
    registry.failed[connection_] = true;
  }
  RestoreIsolationLevel();
}

// A commit the database refuses is raised, after autocommit is back on and
// the isolation level restored: the server has rolled the work back, and the
// caller must not take it as done.
void ODBCTransaction::EndOwnedTransaction(SQLSMALLINT completion) {
  const SQLRETURN result = SQLEndTran(SQL_HANDLE_DBC, connection_, completion);
  std::exception_ptr failure;
  if (completion == SQL_COMMIT && result != SQL_SUCCESS) {
    try {
      CheckODBCResult(result, connection_, ODBCHandleType::Connection);
    } catch (...) {
      failure = std::current_exception();
    }
  }
  SetConnectionAttribute(connection_, SQL_ATTR_AUTOCOMMIT, SQL_AUTOCOMMIT_ON);
  if (failure) {
    RestoreIsolationLevel();
    std::rethrow_exception(failure);
  }
}

void ODBCTransaction::RestoreIsolationLevel() noexcept {
  if (savedIsolationLevel_ == 0) return;
  SetConnectionAttribute(connection_, SQL_ATTR_TXN_ISOLATION, savedIsolationLevel_);
  savedIsolationLevel_ = 0;
}
