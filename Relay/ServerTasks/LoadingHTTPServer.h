// The server that answers on the root server's listening sockets while its
// start-up waits for the database and its keys: every request, whatever its
// method or path, gets 503 and a "Server is starting" page with the current
// status. Destroying it stops its thread; the sockets stay the caller's, for
// the real server that follows.
#pragma once

#include "Shared/Portable/Net/HTTPPlugInRegistry.h"
#include "Shared/Portable/Net/ListeningSocket.h"
#include "Shared/Portable/Platform/CriticalSection.h"
#include "Shared/Portable/Platform/Event.h"
#include "Shared/Portable/Platform/ThreadGroup.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <memory>
#include <vector>

class HTTPServer;
struct HTTPServerConfiguration;

class LoadingHTTPServer {
public:
  // Starts serving at once. The configuration and the sockets must outlive
  // the object.
  LoadingHTTPServer(const HTTPServerConfiguration& configuration, std::vector<ListeningSocket>& sockets);
  LoadingHTTPServer(const LoadingHTTPServer&) = delete;
  LoadingHTTPServer& operator=(const LoadingHTTPServer&) = delete;
  ~LoadingHTTPServer();

  // The status shown from the next request on; inserted into the page as it
  // is, so it must be trusted markup.
  void SetStatus(UTF8Ref text);
  AutoUString<UTF8> Status();

private:
  void Serve();

  CriticalSection statusLock_;
  AutoUString<UTF8> status_;
  Event stop_;
  HTTPPlugInRegistry registry_;
  std::unique_ptr<HTTPServer> server_;
  ThreadGroup threads_;
};
