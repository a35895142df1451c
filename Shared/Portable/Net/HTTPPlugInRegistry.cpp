#include "Shared/Portable/Net/HTTPPlugInRegistry.h"

#include "Shared/Portable/Charsets/UTF8CaseMapper.h"
#include "Shared/Portable/Net/HTTPPlugIn.h"
#include "Shared/Portable/Net/URLDecoder.h"
#include "Shared/Portable/Net/URLPathFunctions.h"

HTTPPlugInRegistry::HTTPPlugInRegistry() = default;
HTTPPlugInRegistry::~HTTPPlugInRegistry() = default;

void HTTPPlugInRegistry::Add(std::unique_ptr<HTTPPlugIn> plugIn) {
  for (const AutoUString<UTF8>& name : plugIn->PathNames()) paths_[ToLowerCaseUTF8(name.Ref())] = plugIn.get();
  plugIns_.push_back(std::move(plugIn));
}

void HTTPPlugInRegistry::SetLoadingPlugIn(std::unique_ptr<HTTPPlugIn> plugIn) {
  HTTPPlugIn* const fallback = plugIn.get();
  Add(std::move(plugIn));
  fallback_ = fallback;
}

HTTPPlugIn* HTTPPlugInRegistry::Find(UTF8Ref path) const {
  AutoUString<UTF8> key = ToLowerCaseUTF8(URLDecode(StripLeadingSlash(path).AsData()).Ref());
  for (;;) {
    const auto found = paths_.find(key);
    if (found != paths_.end()) return found->second;
    const std::size_t slash = key.View().rfind('/');
    if (slash == std::string_view::npos) return fallback_;
    key = AutoUString<UTF8>(UTF8Ref(key.Begin(), key.Begin() + slash));
  }
}
