#include "Shared/Sites/ReplicationServers.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/Interface/ServerDataContext.h"
#include "Shared/Database/Interface/ServerDataReceiver.h"
#include "Shared/Database/ODBCColumns.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCInputParameters.h"
#include "Shared/Database/ODBCParameters.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/ReadDatabaseConnectionParameters.h"
#include "Shared/Database/StatementText.h"
#include "Shared/Portable/Binary/BinaryValueEncoding.h"

#include <sqlext.h>

namespace {

constexpr std::string_view ServerIDSelect = "select ServerID from DBINFO";
constexpr std::string_view ServerSelect =
    "select DNS, URL, IntervalSeconds from REPLICATION_SERVERS where ServerID = ? and IsDeleted = 0 ";
constexpr std::string_view ServersSelect =
    "select ServerID, DNS, URL, IntervalSeconds from REPLICATION_SERVERS where IsDeleted = 0 ";
constexpr std::string_view ServerCount = "select count(*) from REPLICATION_SERVERS where IsDeleted = 0";
constexpr std::string_view WebUISiteVersionUpdate = "update WEBUI_SITES set Version = ? where URL = ? and Version < ?";

constexpr std::int64_t MicrosecondsPerSecond = 1'000'000;

// A small integer column read through a 32-bit buffer, which every driver
// converts to.
struct SmallIntegerColumn {
  SQLINTEGER value = 0;
  SQLLEN indicator = 0;
  void Bind(ODBCStatement& statement, SQLUSMALLINT column) {
    statement.CheckResult(SQLBindCol(statement.GetHandle(), column, SQL_C_SLONG, &value, 0, &indicator));
  }
};

// The DNS, URL and IntervalSeconds columns from `first` on.
struct ServerColumns {
  SQLTextColumn<256> dns;
  SQLTextColumn<256> url;
  SmallIntegerColumn seconds;

  void Bind(ODBCStatement& statement, SQLUSMALLINT first) {
    dns.Bind(statement, first);
    url.Bind(statement, static_cast<SQLUSMALLINT>(first + 1));
    seconds.Bind(statement, static_cast<SQLUSMALLINT>(first + 2));
  }
  ReplicationServer Get() const {
    return {dns.GetText(), url.GetText(),
            static_cast<std::int64_t>(static_cast<std::uint32_t>(seconds.value)) * MicrosecondsPerSecond};
  }
};

// The first column of a one-row query as a small number.
std::uint8_t SelectUint8(DatabaseConnection& connection, std::string_view sql) {
  ODBCStatement statement(connection.GetODBCConnection());
  SmallIntegerColumn column;
  column.Bind(statement, 1);
  statement.ExecuteDirect(UTF8Ref(sql));
  if (!statement.Fetch() || column.indicator == SQL_NULL_DATA) throw NothingReturnedFromQuery();
  return static_cast<std::uint8_t>(column.value);
}

}  // namespace

std::uint8_t GetServerID(DatabaseConnection& connection) { return SelectUint8(connection, ServerIDSelect); }

ReplicationServer GetReplicationServer(DatabaseConnection& connection, std::uint8_t serverID) {
  ODBCStatement statement(connection.GetODBCConnection());
  SQLINTEGER id = serverID;
  BindInputParameter(statement, 1, id, SQL_TINYINT);
  ServerColumns columns;
  columns.Bind(statement, 1);
  statement.ExecuteDirect(UTF8Ref(ServerSelect));
  if (!statement.Fetch()) throw NoSuchReplicationServer();
  return columns.Get();
}

ReplicationServerMap GetReplicationServers(DatabaseConnection& connection) {
  ODBCStatement statement(connection.GetODBCConnection());
  SmallIntegerColumn id;
  id.Bind(statement, 1);
  ServerColumns columns;
  columns.Bind(statement, 2);
  statement.ExecuteDirect(UTF8Ref(ServersSelect));
  ReplicationServerMap servers;
  while (statement.Fetch()) servers.insert_or_assign(static_cast<std::uint8_t>(id.value), columns.Get());
  return servers;
}

void UpdateReplicationServers(DatabaseConnection& connection, const ReplicationServerMap& servers) {
  ODBCStatement statement(connection.GetODBCConnection());
  const UTF8Ref sql(StatementText<UpdateReplicationServerCall>(connection.GetDatabaseKind()));
  for (const auto& [serverID, server] : servers) {
    SQLINTEGER id = serverID;
    SQLINTEGER seconds = static_cast<SQLINTEGER>(server.interval / MicrosecondsPerSecond);
    SQLBindCharParameter<256> dns;
    SQLBindCharParameter<256> url;
    BindInputParameter(statement, 1, id, SQL_TINYINT);
    dns.Bind(statement, 2, server.dns, false);
    url.Bind(statement, 3, server.url, false);
    BindInputParameter(statement, 4, seconds);
    statement.ExecuteDirect(sql);
    statement.CloseCursor();
    statement.ResetParameters();
  }
}

std::uint8_t CountReplicationServers(DatabaseConnection& connection) { return SelectUint8(connection, ServerCount); }

void RaiseWebUISiteVersion(DatabaseConnection& connection, UTF8Ref siteURL, std::int32_t version) {
  ODBCStatement statement(connection.GetODBCConnection());
  SQLINTEGER newVersion = version;
  SQLINTEGER floor = version;
  SQLBindCharParameter<256> url;
  BindInputParameter(statement, 1, newVersion);
  url.Bind(statement, 2, siteURL, false);
  BindInputParameter(statement, 3, floor);
  statement.ExecuteDirect(UTF8Ref(WebUISiteVersionUpdate));
}

void RaiseWebUISiteVersion(UTF8Ref siteURL, std::int32_t version) {
  const auto connection = DatabaseConnection::Create(ReadDatabaseConnectionParameters());
  RaiseWebUISiteVersion(*connection, siteURL, version);
}

SplitObjectIDResult SplitObjectID(std::uint32_t objectID) noexcept {
  return {static_cast<std::uint8_t>((objectID >> 24) & 0x1F), objectID & 0x60FFFFFFu};
}

void ServeServerID(const ServerDataContext& context) {
  const std::uint8_t serverID = GetServerID(context.Connection());
  ServerDataReceiver receiver(context);
  receiver.Start();
  WriteUint8(receiver, serverID);
  receiver.End();
}
