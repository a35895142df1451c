#include "Shared/Portable/Net/HTTPServer.h"

#include "Shared/Portable/Ascii/TextOperations.h"
#include "Shared/Portable/Charsets/TextEncodings.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Net/FormatIPAddress.h"
#include "Shared/Portable/Net/HTTPPlugIn.h"
#include "Shared/Portable/Net/HTTPRequestError.h"
#include "Shared/Portable/Net/HTTPRequestParameters.h"
#include "Shared/Portable/Net/HTTPResponse.h"
#include "Shared/Portable/Net/HTTPServerConfiguration.h"
#include "Shared/Portable/Net/HTTPServerLogger.h"
#include "Shared/Portable/Net/MaskURLForLog.h"
#include "Shared/Portable/Net/ReadingHTTPConnection.h"
#include "Shared/Portable/Net/SocketCalls.h"
#include "Shared/Portable/Net/SocketSet.h"
#include "Shared/Portable/Net/Transfer/AsyncTransferSet.h"
#include "Shared/Portable/Net/URLInfo.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Platform/Clocks.h"
#include "Shared/Portable/Platform/Event.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/SelfSignedCertificate.h"
#include "Shared/Portable/Zendrel/OpenSSL/TLSServerContext.h"

#include <openssl/ssl.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace {

constexpr std::int64_t TickMicroseconds = 10'000;
constexpr std::int64_t BusyRetryMicroseconds = 100'000;
constexpr std::uint32_t MaxBusyRetries = 300;
// Connections taken from one listening socket's backlog in one pass, so that
// a flood of new clients cannot starve the ones already connected.
constexpr std::uint32_t MaxAcceptsPerPass = 64;

std::shared_ptr<ssl_ctx_st> Share(AutoTLSContext context) {
  return std::shared_ptr<ssl_ctx_st>(context.release(), TLSContextDeleter());
}

bool FileExists(const FileLocation& location) {
  std::error_code error;
  return std::filesystem::exists(location.GetNativePath(), error);
}

// The cipher-list failure is logged with its own text; others get the advice
// on the certificate and key settings.
std::shared_ptr<ssl_ctx_st> MakeContext(const HTTPServerConfiguration& configuration, HTTPServerLogger& logger) {
  const bool certificateFileExists = FileExists(configuration.certificateFile);
  try {
    if (configuration.useTLS) {
      if (certificateFileExists)
        return Share(MakeTLSServerContextFromFiles(configuration.certificateFile, configuration.privateKeyFile,
                                                   configuration.tlsCipherList.Ref(), configuration.requireTLS12));
      if (configuration.tlsCredentials == nullptr) throw HTTPServerInitalizationError();
      return Share(MakeTLSServerContext(*configuration.tlsCredentials, configuration.tlsCipherList.Ref(),
                                        configuration.requireTLS12));
    }
    return Share(MakeTLSServerContext(MakeSelfSignedCertificate(UTF8Ref("Orvane Server")),
                                      configuration.tlsCipherList.Ref(), configuration.requireTLS12));
  } catch (const SetSSLCipherListFailure&) {
    logger.Critical(UTF8Ref("TLS cipher list leaves no available ciphers for HTTPServer."));
    throw;
  } catch (...) {
    if (!configuration.useTLS) throw;
    AutoUString<UTF8> message(UTF8Ref("Cannot create the SSL context. "));
    if (!certificateFileExists) message.Append(UTF8Ref("SSLCertificateFilePath must be set to a valid full path name or "));
    message.Append(UTF8Ref(
        "Private key must be stored along with the certificate or SSLPrivateKeyFilePath must be set to a proper value."));
    logger.Critical(message.Ref());
    throw;
  }
}

int AcceptAnyCertificate(int, X509_STORE_CTX*) { return 1; }

}  // namespace

HTTPServer::HTTPServer(const HTTPServerConfiguration& configuration, HTTPPlugInRegistry& registry, Event& stop,
                       std::vector<ListeningSocket>* sockets)
    : configuration_(configuration),
      logger_(GetHTTPServerLogger()),
      registry_(registry),
      stop_(stop),
      transfers_(std::make_unique<AsyncTransferSet>(configuration, logger_, GetMonotonicTime, &wakeUp_)),
      sockets_(sockets != nullptr ? sockets : &ownSockets_) {
  if (sockets == nullptr) OpenHTTPServerSockets(configuration, stop, ownSockets_);
  if (sockets_->empty()) throw HTTPServerInitalizationError();
  // Accepting until the backlog is empty must never block the loop.
  for (const ListeningSocket& listening : *sockets_) MakeNonBlocking(listening.Socket());
  if (configuration.useTLS || configuration.allowTLSMixedMode) tlsContext_ = MakeContext(configuration, logger_);
}

HTTPServer::~HTTPServer() {
  stop_.Set();
  stopping_ = true;
  threads_.JoinAll();
}

void HTTPServer::OnRequest(HTTPRequestParameters&) {}

void HTTPServer::Maintenance(SocketSet&) {}

bool HTTPServer::IsPlugInAllowed(HTTPRequestParameters&, HTTPPlugIn*) { return true; }

std::int32_t HTTPServer::AcceptRequest(const std::shared_ptr<HTTPRequestParameters>&, const std::atomic<bool>&,
                                       const HTTPServerConfiguration&) {
  return -1;
}

void HTTPServer::RequestClientCertificates() {
  ORV_REQUIRE(tlsContext_ != nullptr);
  ::SSL_CTX_set_verify(tlsContext_.get(), SSL_VERIFY_PEER | SSL_VERIFY_CLIENT_ONCE, AcceptAnyCertificate);
}

void HTTPServer::AbortTransfers() { transfers_->AbortAll(); }

void HTTPServer::LogCipherLine() {
  if (tlsContext_ == nullptr) return;
  AutoUString<UTF8> ciphers;
  for (std::string_view name : EnabledCipherNames(tlsContext_.get())) {
    if (!ciphers.Empty()) ciphers.Append(' ');
    ciphers.Append(UTF8Ref(name));
  }
  const auto port = FormatDecimalI32(configuration_.port, 1);
  if (!configuration_.bindAddressList.Empty())
    logger_.Debug(FormatUString("HTTPS server bound to {addr} on port {port} uses the following TLS ciphers: {ciphers}",
                                configuration_.bindAddressList.Ref(), port.Ref(), ciphers.Ref())
                      .Ref());
  else
    logger_.Debug(
        FormatUString("HTTPS server on port {port} uses the following TLS ciphers: {ciphers}", port.Ref(), ciphers.Ref())
            .Ref());
}

void HTTPServer::Run() {
  LogCipherLine();
  SocketSet sockets;
  std::uint32_t busyCount = 0;
  while (!stop_.Wait(0)) {
    try {
      sockets.Clear();
      sockets.AddRead(wakeUp_.Descriptor());
      if (HasConnectionRoom())
        for (const ListeningSocket& listening : *sockets_) sockets.AddRead(listening.Socket());
      for (const auto& connection : connections_) sockets.AddRead(connection->Socket());
      transfers_->AddSockets(sockets);
      // Carried-over bytes of a pipelined request need no wait.
      const bool unparsed = std::any_of(connections_.begin(), connections_.end(),
                                        [](const auto& connection) { return connection->HasUnparsedBytes(); });
      if (sockets.Select(unparsed ? 0 : TickMicroseconds) == 0 && !unparsed)
        timedOutWaits_.fetch_add(1, std::memory_order_relaxed);
      RunPass(sockets);
      busyCount = 0;
    } catch (const SocketBusyError&) {
      if (busyCount == 0) logger_.Debug(UTF8Ref("SocketBusyError encountered, retrying for up to 30 seconds."));
      if (busyCount++ > MaxBusyRetries) {
        logger_.Critical(UTF8Ref("SocketBusyError persisted for 30 seconds, exiting."));
        throw;
      }
      stop_.Wait(BusyRetryMicroseconds);
    }
  }
  stopping_ = true;
}

void HTTPServer::RunPass(SocketSet& sockets) {
  const std::int64_t now = GetMonotonicTime();
  // Drained before anything is handed over in this pass, so that a later
  // notification wakes the next wait.
  if (sockets.IsReadable(wakeUp_.Descriptor())) wakeUp_.Drain();
  Maintenance(sockets);
  AcceptConnections(sockets, now);
  threads_.RemoveFinished();
  transfers_->Pump(sockets, now);
  ProcessConnections(sockets, now);
  HandBackFinishedRequests(now);
}

bool HTTPServer::HasConnectionRoom() const noexcept {
  return static_cast<std::uint32_t>(connections_.size() + inFlight_.size()) < configuration_.maxConnections;
}

// Takes what waits in each readable backlog, as long as there is room: the
// clients beyond the connection limit stay in the backlog.
void HTTPServer::AcceptConnections(SocketSet& sockets, std::int64_t now) {
  for (const ListeningSocket& listening : *sockets_) {
    if (!sockets.IsReadable(listening.Socket())) continue;
    for (std::uint32_t accepted = 0; accepted < MaxAcceptsPerPass && HasConnectionRoom(); ++accepted) {
      try {
        connections_.push_back(std::make_unique<ReadingHTTPConnection>(AcceptConnection(listening, tlsContext_),
                                                                       configuration_, logger_, now, ConstData()));
      } catch (const SocketClosedError&) {
        // Only this client gave up; others may still wait.
        logger_.Debug(FormatUString("PumpSockets accept error: {msg}", DescribeCurrentException().Ref()).Ref());
      } catch (const SocketError& error) {
        // The backlog is empty, or another server on the same sockets took
        // the connection first.
        if (error.Code() == EAGAIN || error.Code() == EWOULDBLOCK) break;
        logger_.Critical(FormatUString("PumpSockets accept error: {msg}", DescribeCurrentException().Ref()).Ref());
        break;
      } catch (...) {
        logger_.Critical(FormatUString("PumpSockets accept error: {msg}", DescribeCurrentException().Ref()).Ref());
        break;
      }
    }
  }
}

void HTTPServer::ProcessConnections(SocketSet& sockets, std::int64_t now) {
  for (auto position = connections_.begin(); position != connections_.end();) {
    ReadingHTTPConnection& connection = **position;
    const std::shared_ptr<HTTPRequestParameters> request = connection.Request();
    ClientConnection& client = request->Connection();
    try {
      try {
        const bool readable = sockets.IsReadable(connection.Socket());
        if (connection.HasUnparsedBytes() || readable) {
          if (connection.HasUnparsedBytes()) connection.FeedUnparsed();
          if (readable) connection.ReadFromSocket(now);
          if (connection.IsFinished()) DispatchRequest(request);
        }
      } catch (const HTTPRequestError& error) {
        SendErrorPage(request, error.GetStatusCode());
      }
      connection.CheckReadTimeOut(now);
      if (connection.IsFinished())
        position = connections_.erase(position);
      else
        ++position;
      continue;
    } catch (const SocketClosedError&) {
      logger_.LogConnectionError(client, UTF8Ref("Connection closed by remote host"));
    } catch (const SSL_read_Failed&) {
      logger_.LogConnectionFailure(client, UTF8Ref("OpenSSL read connection failed"));
    } catch (const OpenSSLError&) {
      logger_.AuditSSL(FormatUString("OpenSSL connection failed {ip}: {msg}",
                                     FormatIPAddress(client.ClientAddress()).Ref(), DescribeCurrentException().Ref())
                           .Ref());
      logger_.LogConnectionFailure(client, UTF8Ref("OpenSSL connection failed"));
    } catch (...) {
      logger_.LogConnectionFailure(client, UTF8Ref("PumpSockets read error with client"));
    }
    client.Close();
    position = connections_.erase(position);
  }
}

void HTTPServer::HandBackFinishedRequests(std::int64_t now) {
  for (auto position = inFlight_.begin(); position != inFlight_.end();) {
    HTTPRequestParameters& request = **position;
    if (position->use_count() != 1) {
      ++position;
      continue;
    }
    if (request.Connection().IsOpen())
      connections_.push_back(std::make_unique<ReadingHTTPConnection>(std::move(request.Connection()), configuration_,
                                                                     logger_, now, request.CarriedOver()));
    position = inFlight_.erase(position);
  }
}

void HTTPServer::DispatchRequest(const std::shared_ptr<HTTPRequestParameters>& request) {
  OnRequest(*request);
  if (AcceptRequest(request, stopping_, configuration_) == 0) return;
  const URLInfo url(request->URL());
  if (!url.HasPathStart()) {
    SendErrorPage(request, 404);
    return;
  }
  configuration_.WriteRequestLog(request->Method(), request->URL(), request->ClientAddress());
  logger_.Debug(FormatUString("{url} - {ip}", MaskURLForLog(url).Ref(), FormatIPAddress(request->ClientAddress()).Ref())
                    .Ref());
  inFlight_.push_back(request);
  HTTPPlugIn* const plugIn = registry_.Find(url.GetPath());
  if (!IsPlugInAllowed(*request, plugIn)) {
    SendErrorPage(request, 403);
    return;
  }
  if (plugIn != nullptr)
    plugIn->Run(request, *transfers_, stopping_, configuration_, threads_);
  else
    RunDefaultHandler(request, url.GetPath());
}

void HTTPServer::RunDefaultHandler(const std::shared_ptr<HTTPRequestParameters>& request, UTF8Ref path) {
  if (!configuration_.fileServing)
    SendErrorPage(request, 501);
  else if (request->Method() != UTF8Ref("GET"))
    SendErrorPage(request, 405);
  else
    transfers_->ServeFile(request, path, UTF8TextEncoding());
}

void HTTPServer::SendErrorPage(const std::shared_ptr<HTTPRequestParameters>& request, std::int32_t status) {
  transfers_->SendHTTPResponseToClient(request, MakeHTMLErrorResponse(status));
}
