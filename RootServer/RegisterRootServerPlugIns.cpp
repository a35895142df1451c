#include "RootServer/RegisterRootServerPlugIns.h"

#include "RootServer/RegisterRelayPlugIns.h"
#include "RootServer/XMLSchemaPlugin.h"
#include "Shared/Portable/Net/HTTPPlugInRegistry.h"

#include <memory>

void RegisterRootServerPlugIns(HTTPPlugInRegistry& registry, GatherState& gatherState) {
  registry.Add(std::make_unique<XMLSchemaPlugin>());
  RegisterRelayPlugIns(registry, gatherState);
}
