// The gather service's answer to "where does the site with this gather URL
// keep its gathered files". The root server's gather state answers under its
// own lock; a URL that names no site it knows raises.
#pragma once

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Text/UStringRef.h"

class SiteGatherDirectorySource {
public:
  virtual ~SiteGatherDirectorySource() = default;
  // Any thread.
  virtual FileLocation GetGatherDirectory(UTF8Ref gatherURL) = 0;
};
