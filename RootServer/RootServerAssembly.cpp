#include "RootServer/RootServerAssembly.h"

#include "Relay/GatherService/GatherOptionsManager.h"
#include "Relay/GatherService/GatherState.h"
#include "Relay/GatherService/URLToGatherIDMap.h"
#include "Relay/Mailbox/MailboxState.h"
#include "Relay/Mailbox/ServerMailboxDatabase.h"
#include "Relay/Registration/ServerRegistrationList.h"
#include "Relay/RelayStatus/RelayStatusStore.h"
#include "Relay/ServerTasks/WebUICredentials.h"
#include "Relay/Uploads/UploadManagerLog.h"
#include "RootServer/APIServers.h"
#include "RootServer/MastheadCache.h"
#include "RootServer/MastheadCryptoSettings.h"
#include "RootServer/NTLMProxyFlexibility.h"
#include "RootServer/RegisterRootServerPlugIns.h"
#include "RootServer/RelayHTTPRequester.h"
#include "RootServer/RelayHTTPServer.h"
#include "RootServer/RootServerAuditEntry.h"
#include "RootServer/SecureServerLockoutPolicy.h"
#include "RootServer/ServerBackgroundTasks.h"
#include "RootServer/ServerPaths.h"
#include "RootServer/ServerUpstreamDownloadRequester.h"
#include "RootServer/StartupChecks.h"
#include "RootServer/StartupHTTPServer.h"
#include "RootServer/StartupKeys.h"
#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/Queries/Objects/GetReservedPropertyMap.h"
#include "Shared/Database/ReadDatabaseConnectionParameters.h"
#include "Shared/Portable/Logging/LogCurrentException.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Net/HTTPPlugInRegistry.h"
#include "Shared/Portable/Net/HTTPServerConfiguration.h"
#include "Shared/Portable/Net/ListeningSocket.h"
#include "Shared/Portable/Platform/Event.h"
#include "Shared/Portable/Settings/ConfigurationString.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/RevocationStore.h"
#include "Shared/Portable/Zendrel/OpenSSL/TLSServerContext.h"

#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr char DefaultTLSCipherList[] = "HIGH:!ADH:!AECDH:!kDH:!kECDH:!PSK:!SRP";

void LogCritical(UTF8Ref text) {
  if (IsLogCategoryEnabled("critical")) LogLine("critical") << text;
}

// Everything the run creates, declared in order of creation, so that the
// members go in reverse order. Each is made by its step. The parent relay
// requester, the upstream download requester, the upload manager log and the
// lockout policy are made in their places although the objects they are
// given to (notification queue, download manager and downloader, upload
// manager, login plug-ins) are not part of the server yet.
struct RootServerObjects {
  std::vector<ListeningSocket> sockets;
  std::optional<StartupHTTPServer> startupServer;
  // The server signing and client CA credentials.
  std::optional<StartupKeys> keys;
  std::optional<GatherOptionsManager> gatherOptions;
  std::optional<URLToGatherIDMap> urlToGatherIDMap;
  std::optional<RelayHTTPRequester> parentRelayRequester;
  bool revocationStoreLoaded = false;
  std::optional<ServerRegistrationList> registrations;
  std::optional<RelayStatusStore> relayStatus;
  std::optional<GatherState> gatherState;
  std::optional<ServerMailboxDatabase> mailboxDatabase;
  std::optional<MailboxState> mailboxState;
  std::optional<ServerUpstreamDownloadRequester> upstreamDownloadRequester;
  std::optional<UploadManagerLog> uploadManagerLog;
  std::optional<ServerBackgroundTasks> backgroundTasks;
  std::optional<SecureServerLockoutPolicy> lockoutPolicy;
  std::optional<HTTPServerConfiguration> apiConfiguration;
  std::optional<WebUICredentials> webUICredentials;
  std::optional<HTTPPlugInRegistry> registry;
  std::optional<RelayHTTPServer> mainServer;
  std::optional<APIServers> apiServers;
};

// Step 23: the action-site masthead in step with the database, then the
// cryptographic settings that follow it.
void BringMastheadUpToDate(const DatabaseConnectionParameters& parameters, HTTPServerConfiguration& relayConfiguration) {
  MastheadCache& cache = GetMastheadCache();
  try {
    DatabaseConnection connection(parameters);
    SyncActionSiteMastheadFromDatabase(cache, connection);
  } catch (...) {
    LogCurrentException(UTF8Ref("critical"), UTF8Ref("The masthead could not be brought up to date from the database: "));
    RefreshMastheadFromDisk(cache);
  }
  ApplyMastheadHashAlgorithms(cache);
  LogMastheadCryptoSettings();
  ApplyTLSCipherListFromMasthead(cache);
  const AutoUString<UTF8> cipherList = GetTLSCipherListSetting();
  if (cipherList.Ref() == UTF8Ref(DefaultTLSCipherList)) LogTLSCipherList();
  relayConfiguration.tlsCipherList = cipherList;
}

// Step 37: the main server speaks TLS with the server signing credentials
// unless its settings name certificate files of their own.
void SetUpMainServerTLS(RelayHTTPServer& server, const HTTPServerConfiguration& relayConfiguration,
                        const CertificateAndKey& serverSigning, bool authenticating) {
  if (!relayConfiguration.useTLS) {
    try {
      server.SetTLSContext(std::shared_ptr<ssl_ctx_st>(MakeTLSServerContext(
          serverSigning, relayConfiguration.tlsCipherList.Ref(), relayConfiguration.requireTLS12)));
    } catch (const SetSSLCipherListFailure&) {
      LogCritical(UTF8Ref("TLS cipher list leaves no available ciphers for HTTP Server."));
      throw;
    }
  }
  if (authenticating) server.RequestClientCertificates();
}

// Steps 20 to 39. False when a stop request ended a wait of steps 21 to 24:
// then nothing but the sockets, the start-up page and the keys exist.
bool StartAndServe(RootServerObjects& objects, HTTPServerConfiguration& relayConfiguration, bool authenticating,
                   Event& stop) {
  ApplyNTLMProxyFlexibility();
  ORVRetrievedProperties::ReservedMap();

  if (!OpenHTTPServerSockets(relayConfiguration, stop, objects.sockets)) return false;
  objects.startupServer.emplace(relayConfiguration, objects.sockets);
  const DatabaseConnectionParameters parameters = ReadDatabaseConnectionParameters();
  if (!WaitForDatabase(*objects.startupServer, stop, parameters)) return false;
  BringMastheadUpToDate(parameters, relayConfiguration);
  objects.keys.emplace(parameters, GetStoragePath());
  if (!WaitForServerSigningKey(*objects.startupServer, stop, *objects.keys)) return false;
  if (!WaitForClientCAKey(*objects.startupServer, stop, *objects.keys)) return false;

  GatherOptionsManager& gatherOptions = objects.gatherOptions.emplace();
  objects.urlToGatherIDMap.emplace(gatherOptions.GetInboxFolder());
  objects.parentRelayRequester.emplace(gatherOptions, objects.keys->ServerSigning(), stop, GetMastheadCache());
  RevocationStore::Instance().LoadFromFile(gatherOptions.GetRevocationListFile());
  objects.revocationStoreLoaded = true;
  if (MastheadRequiresTLS12(GetMastheadCache())) relayConfiguration.requireTLS12 = true;
  CreateDownloadFolders(gatherOptions);

  objects.registrations.emplace(ReadRegistrationExpirationPeriod(), parameters, objects.keys->ClientCA(),
                                ReadServerRegistrationListPoolSize());
  objects.relayStatus.emplace();
  GatherState& gatherState =
      objects.gatherState.emplace(gatherOptions.GetInboxFolder(), gatherOptions, *objects.urlToGatherIDMap);
  gatherState.LoadSaved();
  objects.mailboxDatabase.emplace();
  objects.mailboxState.emplace(FileLocation(gatherOptions.GetWWWRootFolder(), UTF8Ref("mailbox")),
                               *objects.mailboxDatabase);
  objects.upstreamDownloadRequester.emplace();
  objects.uploadManagerLog.emplace();

  CreateConnectivityTestFile(gatherOptions.GetDownloadsFolder());

  if (ConfigurationString(ConfigurationScope::ClientSetting, "ORVServer", "AirgapMode", "Enabled", "0").Value() ==
      UTF8Ref("1"))
    LogCritical(UTF8Ref("ORV Root Server is running in Airgap mode"));

  objects.backgroundTasks.emplace(stop, &ReadDatabaseConnectionParameters);
  // No download manager yet: its cache and notification queue are not built.
  objects.backgroundTasks->Start(gatherOptions, gatherState, GetMastheadCache(), *objects.relayStatus, nullptr);

  objects.lockoutPolicy.emplace(parameters);
  objects.apiConfiguration.emplace(MakeAPIServerConfiguration(relayConfiguration));
  {
    DatabaseConnection connection(parameters);
    EnsureWebUICredentials(connection, GetStoragePath());
    objects.webUICredentials.emplace(connection, GetStoragePath());
  }

  HTTPPlugInRegistry& registry = objects.registry.emplace();
  RegisterRootServerPlugIns(registry, gatherState);
  RelayHTTPServer& mainServer = objects.mainServer.emplace(relayConfiguration, registry, stop, objects.sockets,
                                                           *objects.registrations, *objects.mailboxState,
                                                           nullptr, authenticating);
  SetUpMainServerTLS(mainServer, relayConfiguration, objects.keys->ServerSigning(), authenticating);

  objects.apiServers.emplace(*objects.apiConfiguration, *objects.webUICredentials, stop);

  objects.startupServer->Stop();
  mainServer.Run();
  return true;
}

}  // namespace

void RunRootServer(HTTPServerConfiguration& relayConfiguration, bool authenticating, Event& stop) {
  RootServerObjects objects;
  try {
    if (!StartAndServe(objects, relayConfiguration, authenticating, stop)) return;
  } catch (...) {
    LogCurrentException(UTF8Ref("critical"), UTF8Ref("Error detected during Run(): "));
  }

  // The threads of the objects end only on the stop event, which a failure
  // has not set.
  stop.Set();
  if (objects.backgroundTasks) objects.backgroundTasks->StopSchedulers();
  if (objects.revocationStoreLoaded) {
    try {
      RevocationStore::Instance().SaveToFile(objects.gatherOptions->GetRevocationListFile());
    } catch (...) {
      LogCurrentException(UTF8Ref("critical"), UTF8Ref("Failed to save the certificate revocation list: "));
    }
  }
  LogCriticalAndAudit(UTF8Ref("ORV Root Server shutting down"));
}
