// URL parsing: the parts of a URL, its decoding, masking for the log,
// comparison and resolution against a second URL. The input is
// "<url>\0<base>"; without a NUL byte the URL is resolved against a fixed base.
#include "Shared/Portable/Net/CIDURL.h"
#include "Shared/Portable/Net/MaskURLForLog.h"
#include "Shared/Portable/Net/URLDecoder.h"
#include "Shared/Portable/Net/URLInfo.h"
#include "Shared/Portable/Net/URLPathFunctions.h"
#include "Shared/Portable/Net/URLResolution.h"
#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <exception>
#include <functional>

namespace {

// Runs one step; the failures a URL from outside may cause end only that step.
void Try(const std::function<void()>& step) {
  try {
    step();
  } catch (const std::exception&) {
  }
}

void Inspect(const URLInfo& url) {
  if (url.HasScheme()) Try([&] { (void)url.GetScheme(); (void)url.GetSchemeSpecificPart(); });
  if (url.HasAuthority()) Try([&] { (void)url.GetAuthority(); (void)url.GetHost(); });
  if (url.HasUserInfo()) Try([&] { (void)url.GetUserInfo(); });
  if (url.HasPort()) Try([&] { (void)url.GetPort(); });
  if (url.HasPath()) Try([&] { (void)url.GetPath(); });
  if (url.HasQuery()) Try([&] { (void)url.GetQuery(); });
  if (url.HasFragment()) Try([&] { (void)url.GetFragment(); });
  (void)url.IsOpaque();
  Try([&] { (void)MaskURLForLog(url); });
  Try([&] {
    if (IsCIDURL(url)) (void)DecodeSchemeSpecificPart(url);
  });
  Try([&] { (void)LastPathComponent(url.Text()); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::uint8_t* end = data + size;
  const std::uint8_t* nul = std::find(data, end, 0);
  const UTF8Ref text = FuzzText(data, static_cast<std::size_t>(nul - data));
  const UTF8Ref base =
      nul != end ? FuzzText(nul + 1, static_cast<std::size_t>(end - nul - 1)) : UTF8Ref("http://host:52311/a/b/c?q#f");

  const URLInfo url(text);
  const URLInfo baseURL(base);
  Inspect(url);
  Inspect(baseURL);
  Try([&] { URLInfo checked(text, URLInfo::CheckAscii{}); });
  (void)url.Equivalent(baseURL);
  (void)url.Compare(baseURL);
  (void)PathsEquivalent(text, base);
  Try([&] { (void)url.Resolve(baseURL); });
  Try([&] { (void)ResolveURL(text, base); });
  Try([&] { (void)ResolveURLSegment(base, text); });
  Try([&] { (void)URLDecode(FuzzBytes(data, size)); });
  Try([&] { (void)URLDecodeText(FuzzBytes(data, size)); });
  Try([&] { (void)MakeURLText(FuzzBytes(data, size)); });
  return 0;
}
