// A request handler registered with the HTTP server under one or more path
// names. Run either handles the request inline on the server's loop thread or,
// for a threaded plug-in, on a thread of the server's group, at most the
// plug-in's thread limit at once (setting HTTPServer/ThreadLimit/<first path
// name>, 250 by default); beyond it the client gets 503 "Server too busy".
// Whatever escapes HandleRequest is logged and closes the connection.
#pragma once

#include "Shared/Portable/Platform/CriticalSection.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class AsyncTransferSet;
class HTTPPlugInInterface;
class HTTPRequestParameters;
struct HTTPServerConfiguration;
class ThreadGroup;

class HTTPPlugIn {
public:
  HTTPPlugIn(UTF8Ref firstPathName, bool threaded);
  HTTPPlugIn(const HTTPPlugIn&) = delete;
  HTTPPlugIn& operator=(const HTTPPlugIn&) = delete;
  virtual ~HTTPPlugIn();

  // Handles one request; the per-request object ends with the handler, which
  // flushes the response and decides whether the connection stays open.
  virtual void HandleRequest(std::unique_ptr<HTTPPlugInInterface> request) = 0;
  virtual void Run(std::shared_ptr<HTTPRequestParameters> request, AsyncTransferSet& transfers,
                   const std::atomic<bool>& stopping, const HTTPServerConfiguration& configuration,
                   ThreadGroup& threads);
  // Asked by the admission checks of the servers that demand client
  // certificates or registered clients.
  virtual bool RequiresClientAuthentication() { return true; }
  virtual bool RequiresRegisteredClient() { return true; }

  void AddPath(UTF8Ref pathName);
  const std::vector<AutoUString<UTF8>>& PathNames() const noexcept { return pathNames_; }
  std::int32_t ThreadLimit() const noexcept { return threadLimit_; }

  // Takes a thread slot when one is free.
  bool TryReserveThread();
  void ReleaseThread();

private:
  // Makes the per-request object, hands it to HandleRequest and logs and
  // closes on what escapes.
  void RunRequest(std::shared_ptr<HTTPRequestParameters> request, const std::atomic<bool>& stopping,
                  const HTTPServerConfiguration& configuration);
  // Runs the request on a request thread, then wakes the server loop to take
  // its connection back.
  void ThreadMain(std::shared_ptr<HTTPRequestParameters> request, AsyncTransferSet& transfers,
                  const std::atomic<bool>& stopping, const HTTPServerConfiguration& configuration);

  std::int32_t threadLimit_;
  std::vector<AutoUString<UTF8>> pathNames_;
  bool threaded_;
  std::int32_t runningCount_ = 0;
  CriticalSection lock_;
};
