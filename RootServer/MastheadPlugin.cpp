#include "RootServer/MastheadPlugin.h"

#include "Relay/GatherService/GatherState.h"
#include "RootServer/MastheadCache.h"
#include "RootServer/SendFileResponse.h"
#include "Shared/Portable/Files/FileAttributes.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Net/HTTPPlugInInterface.h"
#include "Shared/Portable/Net/HTTPResponse.h"
#include "Shared/Sites/SiteGatherDirectorySource.h"

#include <exception>

namespace {

constexpr char MastheadFileName[] = "ActionSite.aqdm";

}  // namespace

MastheadPlugin::MastheadPlugin(SiteGatherDirectorySource& gatherState)
    : MastheadPlugin(gatherState, GetMastheadCache()) {}

MastheadPlugin::MastheadPlugin(SiteGatherDirectorySource& gatherState, MastheadCache& mastheadCache)
    : HTTPPlugIn(UTF8Ref("masthead"), true), gatherState_(gatherState),
      gatherURL_(GetMastheadGatherURL(mastheadCache)) {
  AddPath(UTF8Ref("masthead/masthead.aqdm"));
}

FileLocation MastheadPlugin::FindMastheadFile() const {
  // A site the gather state does not know yet, or has not gathered yet, has
  // no gathered copy; the stored file answers for it.
  FileLocation directory;
  try {
    directory = gatherState_.GetGatherDirectory(gatherURL_.Ref());
  } catch (const NoSiteIDMatchesURL&) {
  }
  if (!directory.Empty()) {
    const FileLocation gathered(directory, UTF8Ref(MastheadFileName));
    if (gathered.GetAttributes() != INVALID_FILE_ATTRIBUTES) return gathered;
  }
  return GetActionSiteMastheadPath();
}

void MastheadPlugin::HandleRequest(std::unique_ptr<HTTPPlugInInterface> request) {
  try {
    const FileLocation file = FindMastheadFile();
    if (file.GetAttributes() == INVALID_FILE_ATTRIBUTES) {
      SendHTTPResponse(request->GetResponseReceiver(), MakeTextResponse(404, UTF8Ref("Masthead file not found")));
      return;
    }
    SendFileResponse(request->GetResponseReceiver(), file);
  } catch (const std::exception& error) {
    const UTF8Ref text{std::string_view(error.what())};
    if (IsLogCategoryEnabled("critical")) LogLine("critical") << "MastheadPlugin Error: " << text;
    if (!request->HasResponseStarted()) SendHTTPResponse(request->GetResponseReceiver(), MakeTextResponse(500, text));
  }
}
