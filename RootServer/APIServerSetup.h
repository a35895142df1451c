// The set-up of one of the root server's additional HTTP servers: its
// settings, its own plug-in table and the thread it runs on. A set-up must
// outlive its server: destroying it waits for the server thread, then frees
// the plug-ins. A server that ends on an error logs it at the critical level
// and sets the set-up's failure event.
#pragma once

#include "Shared/Portable/Net/HTTPPlugInRegistry.h"
#include "Shared/Portable/Net/HTTPServerConfiguration.h"
#include "Shared/Portable/Platform/ThreadGroup.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateAndKey.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Holders.h"

#include <memory>

class Event;
class HTTPPlugIn;

// The API server over TLS: the web interface's CA plug-in, then the given
// plug-in; client certificates are checked against the CA certificate.
struct TLSAPIServerSetup {
  // Copies the CA certificate; the registry takes both plug-ins. The request
  // plug-in is destroyed when building fails.
  TLSAPIServerSetup(const HTTPServerConfiguration& serverConfiguration, std::unique_ptr<HTTPPlugIn> plugIn,
                    const X509* webUICACertificate, CertificateAndKey tlsIdentity, Event& failureEvent);
  // The CA plug-in alone: a server with no request plug-in of its own.
  TLSAPIServerSetup(const HTTPServerConfiguration& serverConfiguration, const X509* webUICACertificate,
                    CertificateAndKey tlsIdentity, Event& failureEvent);

  HTTPServerConfiguration configuration;
  AutoX509 caCertificate;
  CertificateAndKey identity;
  Event& failure;
  HTTPPlugInRegistry registry;
  // Last, so that it is destroyed first: the server thread ends before the
  // rest goes.
  ThreadGroup threads;
};

// A server without TLS or client certificate checks, with the given plug-in only.
struct PlainServerSetup {
  PlainServerSetup(const HTTPServerConfiguration& serverConfiguration, std::unique_ptr<HTTPPlugIn> plugIn,
                   Event& failureEvent);

  HTTPServerConfiguration configuration;
  Event& failure;
  HTTPPlugInRegistry registry;
  ThreadGroup threads;
};

// Each starts its server on a thread of the set-up's group; the server runs
// until the stop event is set.
void StartTLSAPIServer(TLSAPIServerSetup& setup, Event& stop);
void StartDataServer(PlainServerSetup& setup, Event& stop);
void StartPlainAPIServer(PlainServerSetup& setup, Event& stop);
