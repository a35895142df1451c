#include "Shared/Database/DatabaseConnectionPool.h"

#include "Shared/Database/ODBCException.h"
#include "Shared/Portable/Logging/TimingScope.h"
#include "Shared/Portable/Platform/Timeout.h"

#include <mutex>

DatabaseConnectionLease& DatabaseConnectionLease::operator=(DatabaseConnectionLease&& other) noexcept {
  if (this != &other) {
    Release();
    pool_ = other.pool_;
    connection_ = std::move(other.connection_);
  }
  return *this;
}

void DatabaseConnectionLease::Release() noexcept {
  if (connection_) pool_->GiveBack(std::move(connection_));
}

DatabaseConnectionPool::DatabaseConnectionPool(const DatabaseConnectionParameters& parameters,
                                               std::uint32_t maximumConnections)
    : idleCount_(0, 2147483647), parameters_(parameters), maximumConnections_(maximumConnections) {}

DatabaseConnectionPool::~DatabaseConnectionPool() = default;

DatabaseConnectionLease DatabaseConnectionPool::GetConnection() {
  DatabaseConnectionLease lease = TryTakeConnection();
  if (lease.Empty()) {
    AddConnectionIfNecessary();
    lease = WaitForConnection();
  }
  // Should this raise, the lease gives the connection back on the way out,
  // still doubtful.
  ReconnectIfNecessary(*lease);
  return lease;
}

DatabaseConnectionLease DatabaseConnectionPool::TakeConnection(std::uint32_t timeoutMilliseconds) {
  idleCount_.Acquire(timeoutMilliseconds);
  std::lock_guard lock(poolLock_);
  std::unique_ptr<DatabaseConnection> connection = std::move(idle_.front());
  idle_.pop_front();
  return DatabaseConnectionLease(*this, std::move(connection));
}

DatabaseConnectionLease DatabaseConnectionPool::TryTakeConnection() {
  try {
    return TakeConnection(0);
  } catch (const SemaphoreTimeout&) {
    return DatabaseConnectionLease(*this, nullptr);
  }
}

DatabaseConnectionLease DatabaseConnectionPool::WaitForConnection() { return TakeConnection(InfiniteWaitMilliseconds); }

void DatabaseConnectionPool::AddConnectionIfNecessary() {
  std::lock_guard healthyLock(healthyLock_);
  std::uint64_t made = 0;
  {
    std::lock_guard lock(poolLock_);
    made = made_;
  }
  if (made >= maximumConnections_) return;
  TimingScope timing("DatabaseConnectionPool::AddConnectionIfNecessary");
  std::unique_ptr<DatabaseConnection> connection = DatabaseConnection::Create(parameters_);
  healthy_.insert(connection.get());
  std::lock_guard lock(poolLock_);
  idle_.push_back(std::move(connection));
  ++made_;
  idleCount_.Release(1);
}

void DatabaseConnectionPool::ReconnectIfNecessary(DatabaseConnection& connection) {
  std::lock_guard healthyLock(healthyLock_);
  if (healthy_.contains(&connection)) return;
  TimingScope timing("DatabaseConnectionPool::ReconnectIfNecessary");
  try {
    connection.Reconnect();
  } catch (const DatabaseTimeoutExpiredError& timeout) {
    throw DatabaseConnectionError(timeout.GetMessage());
  }
  healthy_.insert(&connection);
}

void DatabaseConnectionPool::InvalidateConnections() {
  std::lock_guard healthyLock(healthyLock_);
  healthy_.clear();
}

std::uint64_t DatabaseConnectionPool::ConnectionsMade() {
  std::lock_guard lock(poolLock_);
  return made_;
}

void DatabaseConnectionPool::GiveBack(std::unique_ptr<DatabaseConnection> connection) noexcept {
  std::lock_guard lock(poolLock_);
  idle_.push_back(std::move(connection));
  // Cannot pass the maximum: the count never exceeds the connections made.
  try {
    idleCount_.Release(1);
  } catch (...) {
  }
}
