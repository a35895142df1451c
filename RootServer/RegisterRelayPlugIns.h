// Adds to a server's registry the plug-ins that the root server shares with
// relays, in their fixed order. Call it after the root server's own plug-ins.
#pragma once

class GatherState;
class HTTPPlugInRegistry;

// The gather state must outlive the registry.
void RegisterRelayPlugIns(HTTPPlugInRegistry& registry, GatherState& gatherState);
