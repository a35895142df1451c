// The root server's HTTP servers beside its main one. Today that is the API
// server: TLS only, its identity the web interface's "platform" credentials,
// client certificates checked against the web interface's authority, serving
// that authority's certificate. Set the server's stop event before destroying
// the object: each server thread ends on it.
#pragma once

#include "RootServer/APIServerSetup.h"
#include "Shared/Portable/Platform/Event.h"

#include <optional>

struct HTTPServerConfiguration;
class WebUICredentials;

// The API server's settings: the relay server's port + 4 as the default
// port, then the "APIServer" settings read over the defaults; mixed mode off,
// and the web root, the TLS 1.2 requirement and the cipher list the relay
// server's.
HTTPServerConfiguration MakeAPIServerConfiguration(const HTTPServerConfiguration& relayServerConfiguration);

class APIServers {
public:
  // When the API server configuration is enabled, logs "Starting APIServer"
  // to "debug" and starts it on a thread of its own. Failures to build or
  // start it propagate; failures while it runs are logged by its thread and
  // set Failure. The credentials are copied.
  APIServers(const HTTPServerConfiguration& apiServerConfiguration, const WebUICredentials& credentials,
             Event& stopEvent);
  APIServers(const APIServers&) = delete;
  APIServers& operator=(const APIServers&) = delete;

  bool IsAPIServerStarted() const noexcept { return apiServer_.has_value(); }
  // Set once a started server has ended on an error.
  Event& Failure() noexcept { return failure_; }

private:
  Event failure_;
  // Last: destroyed first, waiting for its thread.
  std::optional<TLSAPIServerSetup> apiServer_;
};
