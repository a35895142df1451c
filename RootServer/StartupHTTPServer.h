// The "Server is starting" page of the root server's start-up: the loading
// server is started on the already open listening sockets only when a wait
// first fails, kept for the waits that follow, and stopped before the real
// server runs on the same sockets.
#pragma once

#include "Relay/ServerTasks/LoadingHTTPServer.h"

#include <memory>
#include <vector>

class StartupHTTPServer {
public:
  // The configuration and the sockets must outlive the object.
  StartupHTTPServer(const HTTPServerConfiguration& configuration, std::vector<ListeningSocket>& sockets);

  // The text the page shows, now or once it is started.
  void SetStatus(UTF8Ref text);
  // Starts the loading server unless it runs.
  void Show();
  bool IsShown() const noexcept { return server_ != nullptr; }
  // Ends the loading server; the sockets stay open.
  void Stop();

private:
  const HTTPServerConfiguration& configuration_;
  std::vector<ListeningSocket>& sockets_;
  AutoUString<UTF8> status_;
  std::unique_ptr<LoadingHTTPServer> server_;
};
