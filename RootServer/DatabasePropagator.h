// The database task that brings the server's sites up to date from the
// database, one pass per cycle, the interval apart, measured from the end of
// the previous cycle. A pass keeps the action-site masthead in step, exports
// every site with pending propagations as a new listing version, and deletes
// the pending rows only after every one of those sites was published: a
// failure leaves them all for the next pass. It then writes every listing
// version not yet written into the web root and reports it to the gather
// state's site records. A failed cycle is logged and retried after the same
// interval; only the server's stop event ends the task.
#pragma once

#include "Shared/Database/DatabaseTask.h"
#include "Shared/Portable/Masthead/Masthead.h"
#include "Shared/Sites/PropagationSite.h"
#include "Shared/Store/Export/ActionSiteCaches.h"

#include <cstdint>
#include <set>

class Event;
class GatherOptionsManager;
class MastheadCache;
class PropagatedSiteRecords;

class DatabasePropagator : public DatabaseTask {
public:
  // Everything given must outlive the task. The masthead cache is the
  // action-site masthead's, kept in step with the database by every pass.
  DatabasePropagator(Event& stopEvent, GatherOptionsManager& gatherOptions, PropagatedSiteRecords& siteRecords,
                     MastheadCache& mastheadCache, std::uint32_t intervalSeconds);

  // Names the thread, logs the memory use around one pass.
  void operator()(DatabaseConnection& connection) override;
  // "Connection failed: " and the error, then the reconnection line.
  void OnDatabaseConnectionFailed() override;
  // The error alone, then the reconnection line.
  void OnError() override;
  // Waits the interval on the stop event: true when it ran out, false when the
  // event was set. An interval of 0 still waits a second, so a failing
  // database is never retried in a tight loop.
  bool IsDue() override;

  // One pass: the action-site masthead brought in step with the database,
  // the pending propagations, then the new site listings.
  void Propagate(DatabaseConnection& connection);
  // Exports and publishes the sites of the pending rows that exist now, then
  // deletes those rows; nothing unless this server can sign.
  void PropagatePending(DatabaseConnection& connection);
  // Reads what changed in the action site since the last refresh into the
  // caches that every export reads, under the site's shared lock.
  void RefreshActionSiteCache(DatabaseConnection& connection);
  // Every site gets the same new version vector; the first failure ends the
  // export of the set.
  void ExportPendingSites(DatabaseConnection& connection, const std::set<PropagationSite>& sites);

private:
  void LogReconnection() const;

  Event& stopEvent_;
  GatherOptionsManager& gatherOptions_;
  PropagatedSiteRecords& siteRecords_;
  MastheadCache& mastheadCache_;
  std::uint32_t intervalSeconds_;
  // Lower bounds of the next object and action reads; 0 before the first.
  std::uint64_t objectMark_ = 0;
  std::uint64_t actionMark_ = 0;
  ActionSiteObjectMap objects_;
  ActionSiteContentCache contentItems_;
  LiveActionCache liveActions_;
  std::set<std::uint32_t> knownActionIDs_;
  Masthead masthead_;
};
