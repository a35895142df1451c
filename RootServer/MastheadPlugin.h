// Serves the action site's masthead file at "masthead" and
// "masthead/masthead.aqdm": the copy in the action site's gather directory
// when there is one, else "ActionSite.aqdm" in the storage folder; 404 when
// neither exists. The gather URL is the one of the masthead in force when the
// plug-in was built.
#pragma once

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Net/HTTPPlugIn.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <memory>

class MastheadCache;
class SiteGatherDirectorySource;

class MastheadPlugin : public HTTPPlugIn {
public:
  // The gather state stays the caller's and must outlive the plug-in.
  explicit MastheadPlugin(SiteGatherDirectorySource& gatherState);
  MastheadPlugin(SiteGatherDirectorySource& gatherState, MastheadCache& mastheadCache);

  // Any failure is logged at the critical level and answered 500 with its
  // text while the response has not started.
  void HandleRequest(std::unique_ptr<HTTPPlugInInterface> request) override;

private:
  FileLocation FindMastheadFile() const;

  SiteGatherDirectorySource& gatherState_;
  const AutoUString<UTF8> gatherURL_;
};
