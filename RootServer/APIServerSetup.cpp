#include "RootServer/APIServerSetup.h"

#include "RootServer/APIHTTPServer.h"
#include "RootServer/WebUICAPlugin.h"
#include "Shared/Portable/Logging/LogCurrentException.h"
#include "Shared/Portable/Net/HTTPPlugIn.h"
#include "Shared/Portable/Net/HTTPServer.h"
#include "Shared/Portable/Platform/Event.h"
#include "Shared/Portable/Zendrel/OpenSSL/TLSServerContext.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"

#include <utility>

namespace {

void RunTLSAPIServer(const HTTPServerConfiguration& configuration, HTTPPlugInRegistry& registry,
                     X509* caCertificate, const CertificateAndKey& identity, Event& failure, Event& stop) {
  try {
    APIHTTPServer server(configuration, registry, stop, caCertificate);
    AutoTLSContext context =
        MakeTLSServerContext(identity, configuration.tlsCipherList.Ref(), configuration.requireTLS12);
    server.SetTLSContext(std::shared_ptr<ssl_ctx_st>(context.release(), TLSContextDeleter()));
    server.RequestClientCertificates();
    server.Run();
  } catch (...) {
    LogCurrentException(UTF8Ref("critical"), UTF8Ref("Error in API server: "));
    failure.Set();
  }
}

void RunPlainServer(const HTTPServerConfiguration& configuration, HTTPPlugInRegistry& registry, Event& failure,
                    Event& stop, UTF8Ref errorPrefix) {
  try {
    HTTPServer server(configuration, registry, stop);
    server.Run();
  } catch (...) {
    LogCurrentException(UTF8Ref("critical"), errorPrefix);
    failure.Set();
  }
}

}  // namespace

TLSAPIServerSetup::TLSAPIServerSetup(const HTTPServerConfiguration& serverConfiguration,
                                     std::unique_ptr<HTTPPlugIn> plugIn, const X509* webUICACertificate,
                                     CertificateAndKey tlsIdentity, Event& failureEvent)
    : configuration(serverConfiguration),
      caCertificate(DuplicateX509(webUICACertificate)),
      identity(std::move(tlsIdentity)),
      failure(failureEvent) {
  registry.Add(std::make_unique<WebUICAPlugin>(caCertificate.get()));
  if (plugIn) registry.Add(std::move(plugIn));
}

TLSAPIServerSetup::TLSAPIServerSetup(const HTTPServerConfiguration& serverConfiguration,
                                     const X509* webUICACertificate, CertificateAndKey tlsIdentity,
                                     Event& failureEvent)
    : TLSAPIServerSetup(serverConfiguration, nullptr, webUICACertificate, std::move(tlsIdentity), failureEvent) {}

PlainServerSetup::PlainServerSetup(const HTTPServerConfiguration& serverConfiguration,
                                   std::unique_ptr<HTTPPlugIn> plugIn, Event& failureEvent)
    : configuration(serverConfiguration), failure(failureEvent) {
  registry.Add(std::move(plugIn));
}

void StartTLSAPIServer(TLSAPIServerSetup& setup, Event& stop) {
  setup.threads.CreateThread([&setup, &stop] {
    RunTLSAPIServer(setup.configuration, setup.registry, setup.caCertificate.get(), setup.identity, setup.failure,
                    stop);
  });
}

void StartDataServer(PlainServerSetup& setup, Event& stop) {
  setup.threads.CreateThread([&setup, &stop] {
    RunPlainServer(setup.configuration, setup.registry, setup.failure, stop, UTF8Ref("Error in DataServer server: "));
  });
}

void StartPlainAPIServer(PlainServerSetup& setup, Event& stop) {
  setup.threads.CreateThread([&setup, &stop] {
    RunPlainServer(setup.configuration, setup.registry, setup.failure, stop, UTF8Ref("Error in API server: "));
  });
}
