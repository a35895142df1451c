// The root server's main HTTP server. On an authenticating server a request
// is admitted only over TLS, and only when the client's certificate shows a
// registered computer or the server itself (loopback clients and plug-ins
// that ask for no client authentication aside); a connection's certificate
// is judged once. Requests carrying the relayed persistent-connection marker
// are refused on every server. A change of the action site's epoch, noticed
// on a request, clears the server's actions and mailboxes in the next pass,
// and in every pass after while that fails.
#pragma once

#include "Shared/Portable/Net/HTTPServer.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Stack.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Store.h"

#include <atomic>
#include <cstdint>
#include <vector>

class ClientConnection;
class ClientRegistrationList;
class Event;
class FileLocation;
class MailboxState;
class ServiceDownloadManager;

class RelayHTTPServer : public HTTPServer {
public:
  // When authenticating, trusts for client certificates the three top
  // certificates of each signer chain of the action site's masthead; a
  // masthead that cannot be read or verified raises its failure. The objects
  // referred to must outlive the server.
  RelayHTTPServer(const HTTPServerConfiguration& configuration, HTTPPlugInRegistry& registry, Event& stop,
                  std::vector<ListeningSocket>& sockets, ClientRegistrationList& registrations,
                  MailboxState& mailboxState, ServiceDownloadManager* downloadManager, bool authenticating);
  ~RelayHTTPServer() override;

  // Whether the request may reach the plug-in (null when none serves its
  // path). A certificate without a readable computer ID, or a failure of the
  // registration check, raises; a computer ID that does not fit 32 bits is
  // refused.
  bool AdmitRequest(HTTPRequestParameters& request, HTTPPlugIn* plugIn);
  // The connection's client certificate is not revoked and chains to the
  // trusted certificates; a validity period that ran out or has not begun
  // is accepted, and each such acceptance is logged.
  bool VerifyClientCertificate(const ClientConnection& connection);

protected:
  void OnRequest(HTTPRequestParameters& request) override;
  void Maintenance(SocketSet& sockets) override;
  bool IsPlugInAllowed(HTTPRequestParameters& request, HTTPPlugIn* plugIn) override;
  std::int32_t AcceptRequest(const std::shared_ptr<HTTPRequestParameters>& request, const std::atomic<bool>& stopping,
                             const HTTPServerConfiguration& configuration) override;

private:
  void TrustMastheadSigners();

  ClientRegistrationList& registrations_;
  MailboxState& mailboxState_;
  // Null on a server without a download manager.
  ServiceDownloadManager* downloadManager_;
  Event& stop_;
  // Touched only on the connection-loop thread.
  bool epochChangePending_ = false;
  bool cleanupFailureLogged_ = false;
  AutoX509Store trusted_;
  AutoX509Stack trustedChain_;
  const bool authenticating_;
};

// The number after "ComputerID:" in the client certificate's subject:
// NotANumeral when there is no certificate, no such entry or no decimal
// number, NumeralTooLarge above 64 bits.
std::uint64_t GetCertificateComputerID(const ClientConnection& connection);

// Makes the folder and its missing parents, and an empty "ConnectivityTest"
// file in it unless an entry of that name exists.
void CreateConnectivityTestFile(const FileLocation& folder);
