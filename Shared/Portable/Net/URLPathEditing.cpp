#include "Shared/Portable/Net/URLPathEditing.h"

#include "Shared/Portable/Net/URLBuilder.h"
#include "Shared/Portable/Net/URLCharacterSets.h"
#include "Shared/Portable/Net/URLDecoder.h"
#include "Shared/Portable/Net/URLEncoder.h"
#include "Shared/Portable/Net/URLInfo.h"
#include "Shared/Portable/Net/URLPathIterator.h"

AutoUString<UTF8> WithHTTPSScheme(UTF8Ref url, bool useHTTPS) {
  if (!useHTTPS) return AutoUString<UTF8>(url);
  URLBuilder builder(url);
  builder.SetScheme("https");
  return builder.GetURL();
}

AutoUString<UTF8> ReplaceURLPathComponent(UTF8Ref url, const URLPathComponent& target, UTF8Ref replacement) {
  URLBuilder builder(url);
  builder.ReplacePathComponent(target, replacement);
  return builder.GetURL();
}

AutoUString<UTF8> URLPathWithComponentReplaced(UTF8Ref url, const URLPathComponent& target, UTF8Ref replacement) {
  URLBuilder builder(url);
  builder.ReplacePathComponent(target, replacement);
  return builder.Path() ? *builder.Path() : AutoUString<UTF8>();
}

AutoUString<UTF8> ParentURLPath(UTF8Ref path) {
  URLPathBuilder parent;
  URLPathIterator it(path);
  if (it.AtEnd()) return parent.Text();
  URLPathComponent component = it.Current();
  it.Next();
  if (it.AtEnd()) {
    // A single segment is its own parent.
    parent.AppendComponent(component.Segment());
    return parent.Text();
  }
  for (; !it.AtEnd(); it.Next()) {
    parent.AppendComponent(component.Segment());
    component = it.Current();
  }
  return parent.Text();
}

AutoUString<UTF8> ParentURL(UTF8Ref url) {
  URLBuilder builder(url);
  if (builder.Path()) builder.SetPathText(ParentURLPath(*builder.Path()));
  return builder.GetURL();
}

AutoUString<UTF8> CanonicalizeURLPath(UTF8Ref url) {
  const URLInfo info(url);
  if (!info.HasPath()) return AutoUString<UTF8>(url);
  URLBuilder builder(info);
  builder.ClearPath();
  URLPathBuilder path = builder.GetPathBuilder();
  for (URLPathIterator it(info.GetPath()); !it.AtEnd(); it.Next())
    path.AppendComponent(URLEncode(URLDecode(it.Current().Name().AsData()).Ref().AsData(), URLUnreservedSet()));
  return path.Result().GetURL();
}
