// An HTTP and HTTPS server driven by the one thread that calls Run: a poll
// loop accepts connections, reads request heads, dispatches each request to
// the plug-in registered for its path and pumps the responses being streamed,
// never blocking on one client. Threaded plug-ins run requests on the server's
// thread group, which wakes the loop as each one ends; a connection is read
// again (keep-alive) once nothing but the server holds its request. Timed work
// (pacing, time-outs) is looked at every 10 ms at the latest. Run returns when
// the stop event is set.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Net/HTTPPlugInRegistry.h"
#include "Shared/Portable/Net/ListeningSocket.h"
#include "Shared/Portable/Net/WakeUpDescriptor.h"
#include "Shared/Portable/Platform/ThreadGroup.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class AsyncTransferSet;
class Event;
class HTTPPlugIn;
class HTTPRequestParameters;
struct HTTPServerConfiguration;
class HTTPServerLogger;
class ReadingHTTPConnection;
class SocketSet;
struct ssl_ctx_st;

// No listening socket could be opened (or the stop event ended the attempts).
class HTTPServerInitalizationError : public NonDumpableDebuggableException {};

class HTTPServer {
public:
  // Opens the listening sockets unless the caller passes its own (which stay
  // the caller's), then makes the TLS context the settings ask for: from the
  // certificate and key files, or the configuration's credentials when the
  // certificate file does not exist; a self-signed one for mixed mode alone.
  // TLS failures are logged at the critical level and let through.
  HTTPServer(const HTTPServerConfiguration& configuration, HTTPPlugInRegistry& registry, Event& stop,
             std::vector<ListeningSocket>* sockets = nullptr);
  HTTPServer(const HTTPServer&) = delete;
  HTTPServer& operator=(const HTTPServer&) = delete;
  // Sets the stop event and waits for every request thread.
  virtual ~HTTPServer();

  void Run();

  // Asks every TLS client for a certificate once per connection and accepts
  // whatever it presents; plug-ins and IsPlugInAllowed judge it. Only for a
  // server with a TLS context (RequirementFailure otherwise).
  void RequestClientCertificates();
  // Connections accepted before keep the context they were accepted with.
  void SetTLSContext(std::shared_ptr<ssl_ctx_st> context) noexcept { tlsContext_ = std::move(context); }
  void AbortTransfers();
  void DispatchRequest(const std::shared_ptr<HTTPRequestParameters>& request);

  const std::vector<ListeningSocket>& Sockets() const noexcept { return *sockets_; }

protected:
  // Called first for every dispatched request.
  virtual void OnRequest(HTTPRequestParameters& request);
  // Called once per loop pass, before any accept or read.
  virtual void Maintenance(SocketSet& sockets);
  // False answers 403; asked also when no plug-in matched.
  virtual bool IsPlugInAllowed(HTTPRequestParameters& request, HTTPPlugIn* plugIn);
  // 0 takes the request over: dispatch sends nothing.
  virtual std::int32_t AcceptRequest(const std::shared_ptr<HTTPRequestParameters>& request,
                                     const std::atomic<bool>& stopping, const HTTPServerConfiguration& configuration);

  const HTTPServerConfiguration& Configuration() const noexcept { return configuration_; }
  // Waits of the loop that ended because the tick ran out, with nothing ready.
  std::uint64_t TimedOutWaits() const noexcept { return timedOutWaits_.load(std::memory_order_relaxed); }

private:
  void LogCipherLine();
  void RunPass(SocketSet& sockets);
  bool HasConnectionRoom() const noexcept;
  void AcceptConnections(SocketSet& sockets, std::int64_t now);
  void ProcessConnections(SocketSet& sockets, std::int64_t now);
  void HandBackFinishedRequests(std::int64_t now);
  void RunDefaultHandler(const std::shared_ptr<HTTPRequestParameters>& request, UTF8Ref path);
  void SendErrorPage(const std::shared_ptr<HTTPRequestParameters>& request, std::int32_t status);

  const HTTPServerConfiguration& configuration_;
  HTTPServerLogger& logger_;
  HTTPPlugInRegistry& registry_;
  Event& stop_;
  std::atomic<bool> stopping_{false};
  std::atomic<std::uint64_t> timedOutWaits_{0};
  // Written by request threads and by hand-overs of transfers.
  WakeUpDescriptor wakeUp_;
  // Destroyed in the reverse order: the request threads are joined first.
  std::shared_ptr<ssl_ctx_st> tlsContext_;
  std::list<std::unique_ptr<ReadingHTTPConnection>> connections_;
  std::unique_ptr<AsyncTransferSet> transfers_;
  std::vector<std::shared_ptr<HTTPRequestParameters>> inFlight_;
  std::vector<ListeningSocket> ownSockets_;
  std::vector<ListeningSocket>* sockets_;
  ThreadGroup threads_;
};
