// The server signing key and the client CA key that start-up waits for, each
// with its certificate from the database. An attempt either fills the pair or
// logs why not and answers false; the wait tries again every 5 seconds. A key
// that does not belong to its certificate is moved aside (never deleted), so
// that an administrator can look at it and write a matching one anew.
#pragma once

#include "Shared/Database/DatabaseConnectionParameters.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateAndKey.h"

#include <cstdint>

class Event;
class StartupHTTPServer;
struct StartupKeyKind;

class StartupKeys {
public:
  StartupKeys(DatabaseConnectionParameters parameters, FileLocation storageFolder);

  // One attempt each; every failure is logged to "critical" and gives false.
  bool TryReadServerSigningKey();
  bool TryReadClientCAKey();

  const CertificateAndKey& ServerSigning() const noexcept { return serverSigning_; }
  const CertificateAndKey& ClientCA() const noexcept { return clientCA_; }

private:
  bool TryRead(const StartupKeyKind& kind, CertificateAndKey& target);

  DatabaseConnectionParameters parameters_;
  FileLocation storageFolder_;
  CertificateAndKey serverSigning_;
  CertificateAndKey clientCA_;
};

// Where a key file that does not match its certificate is moved:
// "<file>.mismatched-<seconds since 1970>".
FileLocation MismatchedKeyLocation(const FileLocation& keyFile, std::int64_t secondsSince1970);

bool WaitForServerSigningKey(StartupHTTPServer& startupServer, Event& stop, StartupKeys& keys,
                             std::int64_t retryMicroseconds = 5'000'000);
bool WaitForClientCAKey(StartupHTTPServer& startupServer, Event& stop, StartupKeys& keys,
                        std::int64_t retryMicroseconds = 5'000'000);
