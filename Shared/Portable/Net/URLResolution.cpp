#include "Shared/Portable/Net/URLResolution.h"

#include "Shared/Portable/Net/URLBuilder.h"
#include "Shared/Portable/Net/URLInfo.h"

#include <string_view>

AutoUString<UTF8> MergeURLPaths(const URLInfo& base, UTF8Ref referencePath) {
  AutoUString<UTF8> merged;
  if (base.HasAuthority() && !base.HasPathStart()) {
    merged.Append('/');
  } else if (base.HasPath()) {
    const std::string_view basePath = base.GetPath().View();
    const auto lastSlash = basePath.rfind('/');
    if (lastSlash != std::string_view::npos) merged.Append(UTF8Ref(basePath.substr(0, lastSlash + 1)));
  }
  merged.Append(referencePath);
  return merged;
}

AutoUString<UTF8> URLInfo::Resolve(const URLInfo& base) const {
  const URLInfo& reference = *this;
  URLBuilder target;
  if (reference.HasScheme()) {
    target.SetScheme(reference.GetScheme());
    if (reference.HasAuthority()) target.SetAuthority(reference.GetAuthority());
    if (reference.HasPath()) target.SetPathText(RemoveDotSegments(reference.GetPath()));
    if (reference.HasQuery()) target.SetQueryText(reference.GetQuery());
  } else if (reference.HasAuthority()) {
    target.SetAuthority(reference.GetAuthority());
    if (reference.HasPathStart()) target.SetPathText(RemoveDotSegments(reference.GetPath()));
    if (reference.HasQuery()) target.SetQueryText(reference.GetQuery());
    if (base.HasScheme()) target.SetScheme(base.GetScheme());
  } else {
    if (!reference.HasPath()) {
      if (base.HasPath()) target.SetPathText(base.GetPath());
      if (reference.HasQuery())
        target.SetQueryText(reference.GetQuery());
      else if (base.HasQuery())
        target.SetQueryText(base.GetQuery());
    } else {
      const UTF8Ref path = reference.GetPath();
      if (*path.begin == '/')
        target.SetPathText(RemoveDotSegments(path));
      else
        target.SetPathText(RemoveDotSegments(MergeURLPaths(base, path)));
      if (reference.HasQuery()) target.SetQueryText(reference.GetQuery());
    }
    if (base.HasAuthority()) target.SetAuthority(base.GetAuthority());
    if (base.HasScheme()) target.SetScheme(base.GetScheme());
  }
  if (reference.HasFragment()) target.SetFragment(reference.GetFragment());
  return target.GetURL();
}

AutoUString<UTF8> ResolveURL(UTF8Ref reference, UTF8Ref base) { return URLInfo(reference).Resolve(URLInfo(base)); }

AutoUString<UTF8> MakeSegmentURL(UTF8Ref name) {
  URLBuilder builder;
  URLPathBuilder path = builder.GetPathBuilder();
  path.AppendComponent(name);
  return path.Result().GetURL();
}

AutoUString<UTF8> URLInfo::ResolveSegment(UTF8Ref name) const {
  const AutoUString<UTF8> segment = MakeSegmentURL(name);
  return URLInfo(segment).Resolve(*this);
}

AutoUString<UTF8> ResolveURLSegment(UTF8Ref base, UTF8Ref name) { return URLInfo(base).ResolveSegment(name); }
