// Fills the main HTTP server's plug-in registry: first the plug-ins only a
// root server has, in their fixed order, then those it shares with relays.
// Call it once, before the main server is built; the registry owns what it
// is given and must outlive the server.
#pragma once

class GatherState;
class HTTPPlugInRegistry;

// A plug-in constructor that raises ends the function; the plug-ins added
// before it stay in the registry and go with it.
void RegisterRootServerPlugIns(HTTPPlugInRegistry& registry, GatherState& gatherState);
