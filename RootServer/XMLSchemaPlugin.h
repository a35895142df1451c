// Serves the published XML schemas at "XMLSchema/ORV.xsd" and
// "XMLSchema/VAZAVO.xsd" from the server's reference folder. The name is
// URL-decoded and matched without ASCII case; the bare "XMLSchema", any other
// name, a further path segment or a missing file is a 404 page. Failures are
// left to the HTTP server.
#pragma once

#include "Shared/Portable/Net/HTTPPlugIn.h"

#include <memory>

class XMLSchemaPlugin : public HTTPPlugIn {
public:
  XMLSchemaPlugin();

  void HandleRequest(std::unique_ptr<HTTPPlugInInterface> request) override;
};
