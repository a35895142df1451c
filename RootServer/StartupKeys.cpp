#include "RootServer/StartupKeys.h"

#include "Relay/ServerTasks/ClientCAKeyAccess.h"
#include "RootServer/StartupChecks.h"
#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Portable/Files/FileName.h"
#include "Shared/Portable/Files/RetryFileOperation.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"
#include "Shared/RESTAPI/ClientCACertificate.h"
#include "Shared/Sites/ServerSigningCertificates.h"

#include <chrono>
#include <exception>
#include <string>

// The texts and the reads that tell one key from the other.
struct StartupKeyKind {
  const char* notAvailable;
  const char* unableToRead;
  const char* success;
  bool (*isAvailable)(DatabaseConnection&, const FileLocation&);
  FileLocation (*keyFile)(const FileLocation&);
  AutoX509 (*readCertificate)(DatabaseConnection&);
};

namespace {

const StartupKeyKind ServerSigningKind{"Startup failed: the server signing key is not available",
                                       "Startup failed: unable to read server signing key: ",
                                       "Successfully read server signing key",
                                       &ServerSigningKeyIsAvailable,
                                       &GetEncryptedServerSigningKeyPath,
                                       &ReadServerSigningCertificate};

const StartupKeyKind ClientCAKind{"Startup failed: the client CA key is not available",
                                  "Startup failed: unable to read client CA key: ",
                                  "Successfully read client CA key",
                                  &IsClientCAKeyAvailable,
                                  &ClientCAKeyLocation,
                                  &ReadClientCACertificate};

// A mismatching key stays for the administrator to look at; the other key is
// not touched.
void MoveAside(const FileLocation& keyFile) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const FileLocation target =
      MismatchedKeyLocation(keyFile, std::chrono::duration_cast<std::chrono::seconds>(now).count());
  ForceMoveFile(keyFile, target);
  if (IsLogCategoryEnabled("critical"))
    LogLine("critical") << "The key file " << keyFile.Path().Ref() << " does not belong to its certificate; moved to "
                        << target.Path().Ref();
}

}  // namespace

StartupKeys::StartupKeys(DatabaseConnectionParameters parameters, FileLocation storageFolder)
    : parameters_(std::move(parameters)), storageFolder_(std::move(storageFolder)) {}

bool StartupKeys::TryRead(const StartupKeyKind& kind, CertificateAndKey& target) {
  try {
    DatabaseConnection connection(parameters_);
    if (!kind.isAvailable(connection, storageFolder_)) {
      if (IsLogCategoryEnabled("critical")) LogLine("critical") << kind.notAvailable;
    } else {
      const FileLocation keyFile = kind.keyFile(storageFolder_);
      const AutoEVPKey key = LoadProtectedPrivateKey(keyFile);
      const AutoX509 certificate = kind.readCertificate(connection);
      if (!CertificateMatchesKey(certificate.get(), key.get())) {
        MoveAside(keyFile);
        throw CertificateDoesNotMatchPrivateKey();
      }
      target = CertificateAndKey(certificate.get(), key.get());
      if (IsLogCategoryEnabled("critical")) LogLine("critical") << kind.success;
      return true;
    }
  } catch (const std::exception& error) {
    if (IsLogCategoryEnabled("critical")) LogLine("critical") << kind.unableToRead << error.what();
  }
  if (IsLogCategoryEnabled("critical")) LogLine("critical") << "Have you run Quiller on the server yet?";
  if (IsLogCategoryEnabled("critical")) LogLine("critical") << "Will retry in 5 seconds";
  return false;
}

bool StartupKeys::TryReadServerSigningKey() { return TryRead(ServerSigningKind, serverSigning_); }

bool StartupKeys::TryReadClientCAKey() { return TryRead(ClientCAKind, clientCA_); }

FileLocation MismatchedKeyLocation(const FileLocation& keyFile, std::int64_t secondsSince1970) {
  std::string name = keyFile.LastComponent().Text().ToStdString() + ".mismatched-" + std::to_string(secondsSince1970);
  return FileLocation(keyFile.GetParent(), UTF8Ref(name));
}

bool WaitForServerSigningKey(StartupHTTPServer& startupServer, Event& stop, StartupKeys& keys,
                             std::int64_t retryMicroseconds) {
  return WaitOnStartupPage(
      startupServer, stop, UTF8Ref("Waiting for the server signing key to become available"),
      [&] { return keys.TryReadServerSigningKey(); }, retryMicroseconds);
}

bool WaitForClientCAKey(StartupHTTPServer& startupServer, Event& stop, StartupKeys& keys,
                        std::int64_t retryMicroseconds) {
  return WaitOnStartupPage(
      startupServer, stop, UTF8Ref("Waiting for the client CA key to become available"),
      [&] { return keys.TryReadClientCAKey(); }, retryMicroseconds);
}
