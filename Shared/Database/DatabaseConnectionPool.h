// Connections shared by the threads of one component. A taker gets a
// connected connection as a lease and gives it back by dropping the lease;
// connections are taken from the front of the idle list and given back to its
// end. The pool grows lazily up to its maximum and never closes a connection:
// after InvalidateConnections every connection reconnects at its next take.
// Whoever catches DatabaseConnectionError from pooled work calls
// InvalidateConnections before passing the error on. Locks: the healthy-set
// lock before the pool lock, never the other way round.
#pragma once

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/DatabaseConnectionParameters.h"
#include "Shared/Portable/Platform/CriticalSection.h"
#include "Shared/Portable/Platform/Semaphore.h"

#include <cstdint>
#include <list>
#include <memory>
#include <set>

class DatabaseConnectionPool;

// Exclusive use of one pooled connection until it is dropped or released.
class DatabaseConnectionLease {
public:
  DatabaseConnectionLease(DatabaseConnectionPool& pool, std::unique_ptr<DatabaseConnection> connection) noexcept
      : pool_(&pool), connection_(std::move(connection)) {}
  DatabaseConnectionLease(DatabaseConnectionLease&& other) noexcept = default;
  DatabaseConnectionLease& operator=(DatabaseConnectionLease&& other) noexcept;
  DatabaseConnectionLease(const DatabaseConnectionLease&) = delete;
  DatabaseConnectionLease& operator=(const DatabaseConnectionLease&) = delete;
  ~DatabaseConnectionLease() { Release(); }

  // Gives the connection back now; an empty lease gives nothing.
  void Release() noexcept;

  bool Empty() const noexcept { return connection_ == nullptr; }
  explicit operator bool() const noexcept { return !Empty(); }
  DatabaseConnection& operator*() const noexcept { return *connection_; }
  DatabaseConnection* operator->() const noexcept { return connection_.get(); }
  DatabaseConnection* Get() const noexcept { return connection_.get(); }

private:
  DatabaseConnectionPool* pool_;
  std::unique_ptr<DatabaseConnection> connection_;
};

class DatabaseConnectionPool {
public:
  // Opens nothing yet.
  DatabaseConnectionPool(const DatabaseConnectionParameters& parameters, std::uint32_t maximumConnections);
  DatabaseConnectionPool(const DatabaseConnectionPool&) = delete;
  DatabaseConnectionPool& operator=(const DatabaseConnectionPool&) = delete;
  // Every lease must have been dropped before.
  ~DatabaseConnectionPool();

  // Waits without limit while every connection is leased at the maximum.
  // Raises the connect error when a connection cannot be opened or
  // reconnected (a reconnect time-out as DatabaseConnectionError); the pool
  // is then as it was and the next call tries again.
  DatabaseConnectionLease GetConnection();
  // Waits at most the time for an idle connection; SemaphoreTimeout when none
  // became idle.
  DatabaseConnectionLease TakeConnection(std::uint32_t timeoutMilliseconds);
  // An empty lease when no connection is idle.
  DatabaseConnectionLease TryTakeConnection();
  DatabaseConnectionLease WaitForConnection();
  // Opens one more connection, idle, unless the pool is at its maximum.
  void AddConnectionIfNecessary();
  // Reconnects the connection unless it is known to be connected.
  void ReconnectIfNecessary(DatabaseConnection& connection);
  // Every connection, leased or idle, reconnects at its next take.
  void InvalidateConnections();

  std::uint64_t ConnectionsMade();

private:
  friend class DatabaseConnectionLease;
  void GiveBack(std::unique_ptr<DatabaseConnection> connection) noexcept;

  CriticalSection poolLock_;
  Semaphore idleCount_;
  std::list<std::unique_ptr<DatabaseConnection>> idle_;
  std::uint64_t made_ = 0;
  CriticalSection healthyLock_;
  std::set<const DatabaseConnection*> healthy_;
  DatabaseConnectionParameters parameters_;
  std::uint32_t maximumConnections_;
};
