#include "Shared/Database/ODBCTransaction.h"

#include "Shared/Database/ODBCDiagnostics.h"
#include "Shared/Portable/Platform/CriticalSection.h"

#include <sqlext.h>

#include <exception>
#include <map>
#include <mutex>
#include <utility>

namespace {

// What the registry knows of a connection with an owning transaction.
struct ConnectionState {
  // A transaction joined to the owner rolled back.
  bool failed = false;
  // An isolation level that could not be put back while the database
  // transaction ran (some drivers refuse the change then); the owner puts
  // it back once the transaction has ended.
  SQLULEN pendingIsolationLevel = 0;
};

struct TransactionRegistry {
  CriticalSection lock;
  std::map<SQLHDBC, ConnectionState> connections;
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
    if (!registry.connections.contains(connection)) {
      SetConnectionAttribute(connection, SQL_ATTR_AUTOCOMMIT, SQL_AUTOCOMMIT_OFF);
      registry.connections.emplace(connection, ConnectionState());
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
    registry.connections.erase(connection_);
  }
}

void ODBCTransaction::Commit() {
  if (!active_) return;
  if (owner_) {
    bool failed = false;
    {
      TransactionRegistry& registry = Registry();
      std::lock_guard lock(registry.lock);
      failed = registry.connections[connection_].failed;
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
    registry.connections[connection_].failed = true;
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
  SQLULEN pending = 0;
  {
    TransactionRegistry& registry = Registry();
    std::lock_guard lock(registry.lock);
    pending = std::exchange(registry.connections[connection_].pendingIsolationLevel, 0);
  }
  if (pending != 0) SetConnectionAttribute(connection_, SQL_ATTR_TXN_ISOLATION, pending);
  if (failure) {
    RestoreIsolationLevel();
    std::rethrow_exception(failure);
  }
}

void ODBCTransaction::RestoreIsolationLevel() noexcept {
  if (savedIsolationLevel_ == 0) return;
  const SQLULEN level = std::exchange(savedIsolationLevel_, 0);
  if (SQL_SUCCEEDED(SetConnectionAttribute(connection_, SQL_ATTR_TXN_ISOLATION, level)) || owner_) return;
  // Restores run from the innermost transaction outwards, so the last one
  // left pending holds the level from before all of them.
  TransactionRegistry& registry = Registry();
  std::lock_guard lock(registry.lock);
  const auto entry = registry.connections.find(connection_);
  if (entry != registry.connections.end()) entry->second.pendingIsolationLevel = level;
}
