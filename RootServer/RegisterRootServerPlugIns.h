// Fills the main HTTP server's plug-in registry: first the plug-ins only a
// root server has, in their fixed order, then those it shares with relays.
// Call it once, before the main server is built; the registry owns what it
// is given and must outlive the server.
#pragma once

class GatherState;
class HTTPPlugInRegistry;

// Which of the root server's conditional plug-ins belong on the main server.
struct RootServerPlugInConditions {
  // The external-site data plug-in: only when the server does not
  // authenticate its clients.
  bool externalSiteData = false;
  // The server data plug-in: only when "ServerData" has no port of its own.
  bool serverData = false;
  // The REST API plug-in: only when "RESTAPI" has no port of its own and the
  // REST API configuration is enabled.
  bool restAPI = false;
};
// Reads the port settings and the REST API configuration now.
RootServerPlugInConditions GetRootServerPlugInConditions(bool authenticating);

// A plug-in constructor that raises ends the function; the plug-ins added
// before it stay in the registry and go with it.
void RegisterRootServerPlugIns(HTTPPlugInRegistry& registry, GatherState& gatherState);
