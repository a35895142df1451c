// The plug-ins of a server by path name. Find matches a request path without
// case, the longest registered prefix of whole path segments first, then the
// fallback plug-in that a start-up server answers every path with. Owns every
// plug-in added; contents are fixed before the servers run.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

#include <map>
#include <memory>
#include <vector>

class HTTPPlugIn;

class HTTPPlugInRegistry {
public:
  HTTPPlugInRegistry();
  HTTPPlugInRegistry(const HTTPPlugInRegistry&) = delete;
  HTTPPlugInRegistry& operator=(const HTTPPlugInRegistry&) = delete;
  ~HTTPPlugInRegistry();

  // Registers the plug-in under each of its path names, lower-cased; a name
  // registered before maps to the new plug-in.
  void Add(std::unique_ptr<HTTPPlugIn> plugIn);
  // Adds the plug-in and makes it the answer for every path no name matches.
  void SetLoadingPlugIn(std::unique_ptr<HTTPPlugIn> plugIn);
  // The plug-in for a request path (URL-encoded, with or without its leading
  // "/"); null when none matches and no fallback was set.
  HTTPPlugIn* Find(UTF8Ref path) const;

private:
  std::map<AutoUString<UTF8>, HTTPPlugIn*> paths_;
  HTTPPlugIn* fallback_ = nullptr;
  std::vector<std::unique_ptr<HTTPPlugIn>> plugIns_;
};
