// The HTTPS server of the REST API. It serves TLS connections only (plain
// HTTP is answered 403) and checks the client certificate of each connection
// once, against the web interface's certificate authority; the verdict stays
// on the connection for the request authorization, which trusts a client
// certificate only when it was verified.
#pragma once

#include "Shared/Portable/Net/HTTPServer.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Holders.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Store.h"

class APIHTTPServer : public HTTPServer {
public:
  // The store holds its own reference to the CA certificate;
  // AddToX509_STORE_Failed.
  APIHTTPServer(const HTTPServerConfiguration& configuration, HTTPPlugInRegistry& registry, Event& stop,
                X509* webUICACertificate, std::vector<ListeningSocket>* sockets = nullptr);

protected:
  // The plug-in is not looked at: the connection decides.
  bool IsPlugInAllowed(HTTPRequestParameters& request, HTTPPlugIn* plugIn) override;

private:
  // Used by the server's loop thread only.
  AutoX509Store trusted_;
};
