#include "RootServer/RegisterRootServerPlugIns.h"

#include "RootServer/RESTAPIServerConfiguration.h"
#include "RootServer/RegisterRelayPlugIns.h"
#include "RootServer/StartupChecks.h"
#include "RootServer/XMLSchemaPlugin.h"
#include "Shared/Portable/Net/HTTPPlugInRegistry.h"
#include "Shared/Portable/Net/HTTPServerConfiguration.h"

#include <memory>

RootServerPlugInConditions GetRootServerPlugInConditions(bool authenticating) {
  RootServerPlugInConditions conditions;
  conditions.externalSiteData = !authenticating;
  conditions.serverData = !HasOwnHTTPServerPort(UTF8Ref("ServerData"));
  conditions.restAPI = !HasOwnHTTPServerPort(UTF8Ref("RESTAPI")) && RESTAPIServerConfiguration().enabled;
  return conditions;
}

void RegisterRootServerPlugIns(HTTPPlugInRegistry& registry, GatherState& gatherState) {
  registry.Add(std::make_unique<XMLSchemaPlugin>());
  RegisterRelayPlugIns(registry, gatherState);
}
