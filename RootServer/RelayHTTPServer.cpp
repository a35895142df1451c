#include "RootServer/RelayHTTPServer.h"

#include "Relay/Registration/ClientRegistrationList.h"
#include "RootServer/MastheadCache.h"
#include "RootServer/StartupChecks.h"
#include "Shared/Portable/Files/FileAttributes.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Masthead/Masthead.h"
#include "Shared/Portable/Net/ClientConnection.h"
#include "Shared/Portable/Net/HTTPPlugIn.h"
#include "Shared/Portable/Net/HTTPPlugInInterface.h"
#include "Shared/Portable/Net/HTTPRequestParameters.h"
#include "Shared/Portable/Net/HTTPResponse.h"
#include "Shared/Portable/Net/RelayProtocol.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateNameAttributes.h"
#include "Shared/Portable/Zendrel/OpenSSL/IndirectRevocationPolicy.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/RevocationStore.h"
#include "Shared/Portable/Zendrel/OpenSSL/ValidityPeriodTolerance.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509NameComparison.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "Shared/Sites/MastheadLoader.h"

#include <exception>
#include <limits>
#include <memory>
#include <string_view>

namespace {

constexpr std::string_view ComputerIDPrefix = "ComputerID:";
constexpr char ConnectivityTestFileName[] = "ConnectivityTest";

struct StoreContextDeleter {
  void operator()(X509_STORE_CTX* context) const noexcept { Crypto::X509_STORE_CTX_free(context); }
};
using AutoStoreContext = std::unique_ptr<X509_STORE_CTX, StoreContextDeleter>;

// Computers keep using a certificate that ran out until they get a new one.
int TolerateValidityPeriodErrors(int ok, X509_STORE_CTX* context) {
  return AcceptOutsideValidityPeriod(ok, context, "Relay client certificate check");
}

}  // namespace

RelayHTTPServer::RelayHTTPServer(const HTTPServerConfiguration& configuration, HTTPPlugInRegistry& registry,
                                 Event& stop, std::vector<ListeningSocket>& sockets,
                                 ClientRegistrationList& registrations, MailboxState& mailboxState,
                                 ServiceDownloadManager* downloadManager, bool authenticating)
    : HTTPServer(configuration, registry, stop, &sockets),
      registrations_(registrations),
      mailboxState_(mailboxState),
      downloadManager_(downloadManager),
      stop_(stop),
      authenticating_(authenticating) {
  if (authenticating_) TrustMastheadSigners();
}

RelayHTTPServer::~RelayHTTPServer() = default;

void RelayHTTPServer::TrustMastheadSigners() {
  AutoX509Store store = NewX509Store();
  AutoX509Stack chain;
  Masthead masthead;
  Masthead::ReadFile(masthead, GetActionSiteMastheadPath(), ActionSiteMastheadSignerKinds);
  for (const auto& signerChain : masthead.Verification().AcceptedChains()) {
    // The root end of the chain and the two certificates below it, as many
    // of them as a short chain has.
    const int count = signerChain->Count();
    for (int fromEnd = 1; fromEnd <= 3 && fromEnd <= count; ++fromEnd) {
      const AutoX509 certificate = signerChain->At(count - fromEnd);
      X509Store::AddUnique(store.get(), certificate.get());
      chain.Push(certificate.get());
    }
  }
  Crypto::X509_STORE_set_verify_cb(store.get(), &TolerateValidityPeriodErrors);
  Crypto::X509_STORE_set_check_issued(store.get(), &CheckIssuedWithEquivalentNames);
  trusted_ = std::move(store);
  trustedChain_ = std::move(chain);
}

void RelayHTTPServer::OnRequest(HTTPRequestParameters&) {
  if (!epochChangePending_ && ActionSiteEpochChanged()) epochChangePending_ = true;
}

void RelayHTTPServer::Maintenance(SocketSet&) {
  if (!epochChangePending_) return;
  AbortTransfers();
  try {
    DeleteActionsAndMailboxesOnEpochChange(downloadManager_, stop_, mailboxState_);
  } catch (const std::exception& failure) {
    // The flag stays set and the next pass tries again; the server keeps
    // serving meanwhile. One line for a run of failures.
    if (!cleanupFailureLogged_ && IsLogCategoryEnabled("critical"))
      LogLine("critical") << "Clearing the actions and mailboxes of the old action site epoch failed, trying again: "
                          << failure.what();
    cleanupFailureLogged_ = true;
    return;
  }
  epochChangePending_ = false;
  cleanupFailureLogged_ = false;
}

bool RelayHTTPServer::IsPlugInAllowed(HTTPRequestParameters& request, HTTPPlugIn* plugIn) {
  return !authenticating_ || AdmitRequest(request, plugIn);
}

std::int32_t RelayHTTPServer::AcceptRequest(const std::shared_ptr<HTTPRequestParameters>& request,
                                            const std::atomic<bool>& stopping,
                                            const HTTPServerConfiguration& configuration) {
  if (!request->Headers().Find(UTF8Ref(DMZPersistentHeader)).AtEnd()) {
    HTTPPlugInInterface answer(request, configuration, stopping);
    SendHTTPResponse(answer.GetResponseReceiver(), MakeHTMLErrorResponse(403));
    return 0;
  }
  return -1;
}

bool RelayHTTPServer::AdmitRequest(HTTPRequestParameters& request, HTTPPlugIn* plugIn) {
  ClientConnection& connection = request.Connection();
  if (connection.TLSSession() == nullptr) return false;
  if (connection.ClientAddress().IsLoopback()) return true;
  if (connection.CertificateState() == ClientCertificateState::Unchecked)
    connection.SetCertificateState(VerifyClientCertificate(connection) ? ClientCertificateState::Verified
                                                                       : ClientCertificateState::NotVerified);
  if (plugIn != nullptr && !plugIn->RequiresClientAuthentication()) return true;
  if (connection.CertificateState() != ClientCertificateState::Verified) return false;
  if (IsServerSigningCertificate(connection.PeerCertificate().get())) return true;
  if (plugIn != nullptr && !plugIn->RequiresRegisteredClient()) return true;
  std::uint64_t computerID = 0;
  try {
    computerID = GetCertificateComputerID(connection);
  } catch (const NumeralTooLarge&) {
    return false;
  }
  // Never truncated: an identifier beyond 32 bits names no computer here.
  if (computerID > std::numeric_limits<std::uint32_t>::max()) return false;
  return registrations_.IsRecentlyRegistered(static_cast<std::uint32_t>(computerID));
}

bool RelayHTTPServer::VerifyClientCertificate(const ClientConnection& connection) {
  const AutoX509 certificate = connection.PeerCertificate();
  if (!certificate || !trusted_) return false;
  RevocationStore& revocations = RevocationStore::Instance();
  if (!revocations.IsEmpty() && IsComputerCertificateIndirectlyRevoked(certificate.get(), trusted_.get()))
    return false;
  AutoX509Stack untrusted(trustedChain_.Get(), connection.PeerCertificateChain());
  const AutoStoreContext context(Crypto::X509_STORE_CTX_new());
  if (!context) throw X509_STORE_CTX_init_Failed();
  InitX509StoreContext(context.get(), trusted_.get(), certificate.get(), untrusted.Get());
  const bool verified = Crypto::X509_verify_cert(context.get()) > 0;
  if (!verified) Crypto::ERR_clear_error();
  return verified;
}

std::uint64_t GetCertificateComputerID(const ClientConnection& connection) {
  const AutoX509 certificate = connection.PeerCertificate();
  const ConstData text = CertificateAttribute(certificate.get(), ConstData(ComputerIDPrefix));
  return ParseUnsigned64(UTF8Ref(text.View()));
}

void CreateConnectivityTestFile(const FileLocation& folder) {
  folder.CreateDirectories();
  const FileLocation file(folder, UTF8Ref(ConnectivityTestFileName));
  if (file.GetAttributes() == INVALID_FILE_ATTRIBUTES) file.CreateFile(true);
}
