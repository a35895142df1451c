#include "RootServer/APIHTTPServer.h"

#include "Shared/Portable/Net/HTTPRequestParameters.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Stack.h"

#include <openssl/x509v3.h>

APIHTTPServer::APIHTTPServer(const HTTPServerConfiguration& configuration, HTTPPlugInRegistry& registry,
                             Event& stop, X509* webUICACertificate, std::vector<ListeningSocket>* sockets)
    : HTTPServer(configuration, registry, stop, sockets), trusted_(NewX509Store()) {
  X509Store::AddCertificate(trusted_.get(), webUICACertificate);
}

bool APIHTTPServer::IsPlugInAllowed(HTTPRequestParameters& request, HTTPPlugIn*) {
  ClientConnection& connection = request.Connection();
  if (connection.TLSSession() == nullptr) return false;
  if (connection.CertificateState() == ClientCertificateState::Unchecked) {
    ClientCertificateState state = ClientCertificateState::NotVerified;
    if (const AutoX509 certificate = connection.PeerCertificate()) {
      try {
        VerifyCertificateChain(trusted_.get(), certificate.get(), nullptr, X509_PURPOSE_ANY);
        state = ClientCertificateState::Verified;
      } catch (const std::exception&) {
        // Not verified: the request authorization refuses the certificate.
      }
    }
    connection.SetCertificateState(state);
  }
  return true;
}
