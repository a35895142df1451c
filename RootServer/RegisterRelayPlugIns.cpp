#include "RootServer/RegisterRelayPlugIns.h"

#include "Relay/GatherService/GatherState.h"
#include "RootServer/MastheadPlugin.h"
#include "Shared/Portable/Net/HTTPPlugInRegistry.h"

#include <memory>

void RegisterRelayPlugIns(HTTPPlugInRegistry& registry, GatherState& gatherState) {
  registry.Add(std::make_unique<MastheadPlugin>(gatherState));
}
