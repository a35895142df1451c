#include "RootServer/DatabasePropagator.h"

#include "RootServer/MastheadCache.h"
#include "Shared/Portable/Logging/LogCurrentException.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Logging/MemoryUsage.h"
#include "Shared/Portable/Platform/Event.h"
#include "Shared/Portable/Platform/ThreadName.h"

#include <algorithm>

namespace {

constexpr std::int64_t MicrosecondsPerSecond = 1'000'000;

}  // namespace

DatabasePropagator::DatabasePropagator(Event& stopEvent, std::uint32_t intervalSeconds)
    : stopEvent_(stopEvent), intervalSeconds_(intervalSeconds) {}

void DatabasePropagator::operator()(DatabaseConnection& connection) {
  SetCurrentThreadName(UTF8Ref("DatabasePropagator"));
  LogMemoryUsage();
  Propagate(connection);
  LogMemoryUsage();
}

void DatabasePropagator::Propagate(DatabaseConnection& connection) {
  SyncActionSiteMastheadFromDatabase(GetMastheadCache(), connection);
}

void DatabasePropagator::OnDatabaseConnectionFailed() {
  LogCurrentException(UTF8Ref("critical"), UTF8Ref("Connection failed: "));
  LogReconnection();
}

void DatabasePropagator::OnError() {
  LogCurrentException(UTF8Ref("critical"), UTF8Ref(""));
  LogReconnection();
}

void DatabasePropagator::LogReconnection() const {
  if (IsLogCategoryEnabled(UTF8Ref("critical")))
    LogLine(UTF8Ref("critical")) << UTF8Ref("Disconnecting from database; will reconnect in ") << intervalSeconds_
                                 << UTF8Ref(" seconds.");
}

bool DatabasePropagator::IsDue() {
  const std::int64_t seconds = std::max<std::int64_t>(intervalSeconds_, 1);
  return !stopEvent_.Wait(seconds * MicrosecondsPerSecond);
}
