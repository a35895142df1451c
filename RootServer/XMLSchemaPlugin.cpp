#include "RootServer/XMLSchemaPlugin.h"

#include "RootServer/SendFileResponse.h"
#include "RootServer/ServerPaths.h"
#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Files/FileAttributes.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Net/HTTPPlugInInterface.h"
#include "Shared/Portable/Net/HTTPRequestParameters.h"
#include "Shared/Portable/Net/HTTPResponse.h"
#include "Shared/Portable/Net/URLDecodeToString.h"
#include "Shared/Portable/Net/URLPathIterator.h"

#include <string_view>

namespace {

constexpr UTF8Ref SchemaNames[] = {UTF8Ref("ORV.xsd"), UTF8Ref("VAZAVO.xsd")};

// The schema's name as published, or an empty range for any other name.
UTF8Ref FindSchemaName(UTF8Ref requested) {
  const AutoUString<UTF8> decoded = URLDecodeToString(requested.AsData());
  for (const UTF8Ref name : SchemaNames)
    if (EqualsIgnoringCase(decoded.Ref(), name)) return name;
  return UTF8Ref();
}

// The request target without its query.
UTF8Ref RequestPath(UTF8Ref target) {
  const std::string_view view = target.View();
  return UTF8Ref(view.substr(0, view.find('?')));
}

}  // namespace

XMLSchemaPlugin::XMLSchemaPlugin() : HTTPPlugIn(UTF8Ref("XMLSchema"), true) {}

void XMLSchemaPlugin::HandleRequest(std::unique_ptr<HTTPPlugInInterface> request) {
  URLPathIterator path(RequestPath(request->GetRequest()->URL()));
  path.Next();
  UTF8Ref name;
  if (!path.AtEnd()) {
    name = FindSchemaName(path.Current().Name());
    path.Next();
  }
  // Only a known name as the last segment reaches the file system.
  if (!name.Empty() && path.AtEnd()) {
    const FileLocation file(GetServerReferenceFolder(), name);
    if (file.GetAttributes() != INVALID_FILE_ATTRIBUTES) {
      SendFileResponse(request->GetResponseReceiver(), file);
      return;
    }
  }
  SendHTTPResponse(request->GetResponseReceiver(), MakeHTMLErrorResponse(404));
}
