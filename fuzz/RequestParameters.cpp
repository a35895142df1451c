// Request parameters and cookies: a URL's query, a form body (URL-encoded or
// multipart/form-data, by its Content-Type) and a Cookie header. The first
// byte chooses what the rest is: 0 a URL, 1 "<Content-Type>\0<body>", 2 a
// Cookie header value.
#include "Shared/Portable/Net/CGIParameterMgr.h"
#include "Shared/Portable/Net/HTTPCookie.h"
#include "Shared/Portable/Net/HTTPHeaderMap.h"
#include "Shared/Portable/Net/URLEncodedPairs.h"
#include "Shared/Portable/Net/URLInfo.h"
#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <exception>

namespace {

// Reads every parameter the ways a handler would.
void Use(const CGIParameterMgr& parameters) {
  for (const auto& [name, parameter] : parameters.Parameters()) {
    (void)parameter.ContentType();
    try {
      (void)parameter.GetValue();
      (void)parameter.GetBool();
      (void)parameter.GetInt64();
      (void)parameter.GetUInt32();
    } catch (const std::exception&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int mode = data[0] % 3;
  const std::uint8_t* begin = data + 1;
  const std::uint8_t* end = data + size;
  try {
    if (mode == 0) {
      const URLInfo url(FuzzText(begin, static_cast<std::size_t>(end - begin)));
      const CGIParameterMgr parameters(url);
      Use(parameters);
      if (url.HasQuery()) {
        for (const auto& pair : SplitURLEncodedPairs(url.GetQuery())) (void)pair;
        (void)DecodeFormText(url.GetQuery());
      }
    } else if (mode == 1) {
      const std::uint8_t* nul = std::find(begin, end, 0);
      const UTF8Ref contentType = FuzzText(begin, static_cast<std::size_t>(nul - begin));
      const UTF8Ref body = nul != end ? FuzzText(nul + 1, static_cast<std::size_t>(end - nul - 1)) : UTF8Ref();
      CGIParameterMgr parameters;
      parameters.LoadBody(body, contentType);
      Use(parameters);
    } else {
      HTTPHeaderMap headers;
      headers.Add(UTF8Ref("Cookie"), FuzzText(begin, static_cast<std::size_t>(end - begin)));
      for (const HTTPCookie& cookie : GetRequestCookies(headers)) {
        (void)cookie.Name();
        (void)cookie.Value();
      }
    }
  } catch (const std::exception&) {
    // Refused parameter texts, header texts and cookies.
  }
  return 0;
}
