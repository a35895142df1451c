#include "Shared/Sites/GatherSiteRegistry.h"

#include "Shared/Database/DatabaseConnectionPool.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Net/URLPathFunctions.h"
#include "Shared/Sites/SiteNameMap.h"

#include <mutex>
#include <set>
#include <string>

namespace {

struct Registry {
  std::mutex lock;
  // Compared byte for byte: a URL in another letter case is a different URL.
  std::set<std::string, std::less<>> knownSites;
  std::set<std::string, std::less<>> unsubscribeSites;
};

// Built on first use and never destroyed, so request threads that outlive
// static destruction still find it.
Registry& TheRegistry() {
  static Registry* registry = new Registry;
  return *registry;
}

bool IsAuthorizedFileOnlyCustomSite(DatabaseConnection& connection, UTF8Ref site) {
  try {
    return HasFileOnlyCustomSiteAuthorization(connection, site);
  } catch (const URLHasNoLastComponent&) {
    return false;
  }
}

}  // namespace

namespace GatherSiteRegistry {

bool IsKnownSite(DatabaseConnectionPool& pool, UTF8Ref site) {
  Registry& registry = TheRegistry();
  {
    const std::lock_guard<std::mutex> hold(registry.lock);
    if (registry.knownSites.find(site.View()) != registry.knownSites.end()) return true;
  }
  if (IsLogCategoryEnabled(UTF8Ref("debug"))) LogLine(UTF8Ref("debug")) << UTF8Ref("Site not in map, checking DB");
  bool found = false;
  try {
    const DatabaseConnectionLease connection = pool.GetConnection();
    found = IsSubscribedSiteURL(*connection, site) || IsAuthorizedFileOnlyCustomSite(*connection, site);
  } catch (const DatabaseConnectionError&) {
    pool.InvalidateConnections();
    throw;
  }
  if (!found) return false;
  if (IsLogCategoryEnabled(UTF8Ref("debug"))) LogLine(UTF8Ref("debug")) << UTF8Ref("Site found in DB");
  const std::lock_guard<std::mutex> hold(registry.lock);
  registry.knownSites.emplace(site.View());
  return true;
}

void MarkUnsubscribeActionCreated(UTF8Ref site) {
  Registry& registry = TheRegistry();
  const std::lock_guard<std::mutex> hold(registry.lock);
  registry.unsubscribeSites.emplace(site.View());
}

bool HasUnsubscribeAction(UTF8Ref site) {
  Registry& registry = TheRegistry();
  const std::lock_guard<std::mutex> hold(registry.lock);
  return registry.unsubscribeSites.find(site.View()) != registry.unsubscribeSites.end();
}

void ClearUnsubscribeAction(UTF8Ref site) {
  Registry& registry = TheRegistry();
  const std::lock_guard<std::mutex> hold(registry.lock);
  const auto found = registry.unsubscribeSites.find(site.View());
  if (found != registry.unsubscribeSites.end()) registry.unsubscribeSites.erase(found);
}

}  // namespace GatherSiteRegistry
