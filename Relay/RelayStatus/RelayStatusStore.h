// What relays have reported about themselves and the database has not heard
// yet: per relay (its computer ID) the latest value of each status name, a
// site URL and the version of that site the relay holds. Reports are recorded
// here on request threads; a periodic task writes everything to the database
// in one go and empties the store. Every access goes through Lock.
#pragma once

#include "Shared/Database/DatabaseConnectionParameters.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

class DatabaseConnection;
class TaskScheduler;

class RelayStatusStore {
public:
  // Status name (UTF-8) to value, per relay.
  using StatusMap = std::map<std::int32_t, std::map<std::string, std::int32_t>>;

  // Holds the store's lock for its life.
  class Access {
  public:
    explicit Access(RelayStatusStore& store) : hold_(store.lock_), statuses_(store.statuses_) {}
    StatusMap& Statuses() noexcept { return statuses_; }

  private:
    std::unique_lock<std::mutex> hold_;
    StatusMap& statuses_;
  };

  RelayStatusStore() = default;
  RelayStatusStore(const RelayStatusStore&) = delete;
  RelayStatusStore& operator=(const RelayStatusStore&) = delete;

  Access Lock() { return Access(*this); }

private:
  std::mutex lock_;
  StatusMap statuses_;
};

// One run of the task: opens a connection and, holding the store's lock for
// the whole run, writes every entry (relays and names in ascending order)
// through update_relaystatus, then empties the store. A failure leaves every
// entry in the store, those already written too, to be written again next
// time, and propagates.
void StoreRelayStatus(RelayStatusStore& store, const DatabaseConnectionParameters& parameters);
// The same over an open connection.
void StoreRelayStatus(RelayStatusStore& store, DatabaseConnection& connection);

// Adds "StoreRelayStatus" to the scheduler: every "_ORVRelay_IncomingRelay-
// StatusPlugIn_StoreRelayStatus" minutes (5 by default) a run over the
// server's database. The store must outlive the scheduler's threads.
void ScheduleStoreRelayStatus(TaskScheduler& scheduler, RelayStatusStore& store);
