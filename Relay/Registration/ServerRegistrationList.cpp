#include "Relay/Registration/ServerRegistrationList.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/SQLTimestamp.h"
#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Settings/ConfigurationNumber.h"

#include <algorithm>

namespace {

// One text for every database kind.
constexpr char RecentRegistrationSelect[] =
    "select 1 from COMPUTER_REGISTRATIONS where ComputerID = ? and RegistrationTime > ? and OriginServerID is null";

constexpr std::int64_t MicrosecondsPerMinute = 60'000'000;

}  // namespace

std::int64_t ReadRegistrationExpirationPeriod() {
  const ConfigurationNumber minutes(ConfigurationScope::ClientSetting, UTF8Ref("Hestral Server"),
                                    UTF8Ref("ClientRegister"), UTF8Ref("ClientRegistrationExpirationPeriod"), 1440);
  return static_cast<std::int64_t>(minutes.Value()) * MicrosecondsPerMinute;
}

std::uint32_t ReadServerRegistrationListPoolSize() {
  const ConfigurationNumber size(ConfigurationScope::ClientSetting, UTF8Ref("Database"), UTF8Ref("ServerRegListPool"),
                                 UTF8Ref("Size"), 10);
  // A pool without connections would make every registration check wait for ever.
  return std::max<std::uint32_t>(size.Value(), 1);
}

ServerRegistrationList::ServerRegistrationList(std::int64_t expirationMicroseconds,
                                               const DatabaseConnectionParameters& parameters,
                                               const CertificateAndKey& clientCA, std::uint32_t maximumConnections)
    : expirationMicroseconds_(expirationMicroseconds),
      clientCA_(clientCA.certificate.get(), clientCA.key.get()),
      pool_(parameters, maximumConnections) {}

bool ServerRegistrationList::IsRecentlyRegistered(std::uint32_t computerID) const {
  DateTime limit = DateTime::NowUniversal();
  limit.AddSeconds(-(expirationMicroseconds_ / 1'000'000));
  SQL_TIMESTAMP_STRUCT registeredAfter = SQLTimestampFromDateTime(limit);
  // The column holds the identifier's 32 bits as a signed integer.
  std::int32_t id = static_cast<std::int32_t>(computerID);

  DatabaseConnectionLease lease = pool_.GetConnection();
  try {
    ODBCStatement statement(lease->GetODBCConnection());
    statement.CheckResult(SQLBindParameter(statement.GetHandle(), 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0,
                                           &id, 0, nullptr));
    statement.CheckResult(SQLBindParameter(statement.GetHandle(), 2, SQL_PARAM_INPUT, SQL_C_TIMESTAMP, SQL_TIMESTAMP,
                                           19, 3, &registeredAfter, 0, nullptr));
    statement.ExecuteDirect(UTF8Ref(RecentRegistrationSelect));
    return statement.Fetch();
  } catch (const DatabaseConnectionError&) {
    pool_.InvalidateConnections();
    throw;
  }
}
