#include "RootServer/APIServers.h"

#include "Relay/ServerTasks/WebUICredentials.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Net/HTTPServerConfiguration.h"

HTTPServerConfiguration MakeAPIServerConfiguration(const HTTPServerConfiguration& relayServerConfiguration) {
  const UTF8Ref application("APIServer");
  HTTPServerConfiguration configuration(application);
  // Each read keeps a field's current value when its setting is absent, so
  // reading again after moving the port makes relay port + 4 the default.
  configuration.port = relayServerConfiguration.port + 4;
  configuration.Read(application);
  configuration.allowTLSMixedMode = false;
  configuration.serverRoot = relayServerConfiguration.serverRoot;
  configuration.requireTLS12 = relayServerConfiguration.requireTLS12;
  configuration.tlsCipherList = relayServerConfiguration.tlsCipherList;
  return configuration;
}

APIServers::APIServers(const HTTPServerConfiguration& apiServerConfiguration, const WebUICredentials& credentials,
                       Event& stopEvent) {
  if (!apiServerConfiguration.enabled) return;
  const CertificateAndKey& identity = credentials.APIServer();
  apiServer_.emplace(apiServerConfiguration, credentials.CertificateAuthority().certificate.get(),
                     CertificateAndKey(identity.certificate.get(), identity.key.get()), failure_);
  if (IsLogCategoryEnabled(UTF8Ref("debug"))) LogLine(UTF8Ref("debug")) << UTF8Ref("Starting APIServer");
  StartTLSAPIServer(*apiServer_, stopEvent);
}
