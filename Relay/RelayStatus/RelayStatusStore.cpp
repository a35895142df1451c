#include "Relay/RelayStatus/RelayStatusStore.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCInputParameters.h"
#include "Shared/Database/ODBCParameters.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/ReadDatabaseConnectionParameters.h"
#include "Shared/Database/StatementText.h"
#include "Shared/Portable/Tasks/TaskScheduler.h"

#include <sql.h>
#include <sqlext.h>

#include <string_view>

namespace {

struct UpdateRelayStatusCall {
  static constexpr std::string_view SQLServer = "{call update_relaystatus( ?, ?, ? )}";
  static constexpr std::string_view Relda = SQLServer;
  static constexpr std::string_view PostgreSQL = "SELECT * FROM update_relaystatus( ?, ?, ? )";
};

constexpr std::uint64_t MicrosecondsPerMinute = 60'000'000;

}  // namespace

void StoreRelayStatus(RelayStatusStore& store, DatabaseConnection& connection) {
  RelayStatusStore::Access access = store.Lock();
  RelayStatusStore::StatusMap& statuses = access.Statuses();
  if (!statuses.empty()) {
    ODBCStatement statement(connection.GetODBCConnection());
    statement.Prepare(UTF8Ref(StatementText<UpdateRelayStatusCall>(connection.GetDatabaseKind())));
    std::int32_t relay = 0;
    std::int32_t value = 0;
    SQLBindCharParameter<256> name;
    BindInputParameter(statement, 1, relay);
    BindInputParameter(statement, 3, value);
    for (const auto& [relayID, names] : statuses) {
      for (const auto& [statusName, statusValue] : names) {
        relay = relayID;
        value = statusValue;
        name.Bind(statement, 2, UTF8Ref(statusName), false);
        statement.Execute();
        statement.CloseCursor();
      }
    }
  }
  statuses.clear();
}

void StoreRelayStatus(RelayStatusStore& store, const DatabaseConnectionParameters& parameters) {
  DatabaseConnection connection(parameters);
  StoreRelayStatus(store, connection);
}

void ScheduleStoreRelayStatus(TaskScheduler& scheduler, RelayStatusStore& store) {
  scheduler.AddTask(UTF8Ref("ORVRelay"), UTF8Ref("IncomingRelayStatusPlugIn"), UTF8Ref("StoreRelayStatus"))
      .SetSettingUnit(MicrosecondsPerMinute)
      .SetDefaultInterval(5 * MicrosecondsPerMinute)
      .SetName(UTF8Ref("StoreRelayStatus"))
      .Schedule([&store](Event&) { StoreRelayStatus(store, ReadDatabaseConnectionParameters()); });
}
