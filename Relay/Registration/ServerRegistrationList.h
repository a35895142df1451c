// The root server's registration list over COMPUTER_REGISTRATIONS, one row
// per computer, with a connection pool of its own. A lost database connection
// makes the pool reconnect every connection before its next use, and the
// failure still reaches the caller.
#pragma once

#include "Relay/Registration/ClientRegistrationList.h"
#include "Shared/Database/DatabaseConnectionPool.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateAndKey.h"

#include <cstdint>

class DatabaseConnectionParameters;

// The registration lifetime, in microseconds, from the setting
// ClientRegister / ClientRegistrationExpirationPeriod in minutes (1440 when
// absent), read at each call.
std::int64_t ReadRegistrationExpirationPeriod();
// The size of the list's connection pool: the setting Database /
// ServerRegListPool / Size (10 when absent).
std::uint32_t ReadServerRegistrationListPoolSize();

class ServerRegistrationList : public ClientRegistrationList {
public:
  // Keeps a copy of the client CA's certificate and key; opens no connection yet.
  ServerRegistrationList(std::int64_t expirationMicroseconds, const DatabaseConnectionParameters& parameters,
                         const CertificateAndKey& clientCA, std::uint32_t maximumConnections);

  bool IsRecentlyRegistered(std::uint32_t computerID) const override;

private:
  const std::int64_t expirationMicroseconds_;
  const CertificateAndKey clientCA_;
  mutable DatabaseConnectionPool pool_;
};
