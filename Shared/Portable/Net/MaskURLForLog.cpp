#include "Shared/Portable/Net/MaskURLForLog.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Net/URLBuilder.h"
#include "Shared/Portable/Net/URLEncodedPairs.h"
#include "Shared/Portable/Net/URLInfo.h"

#include <string>
#include <string_view>

namespace {

constexpr std::string_view Mask = "XXXXX";

bool IsSecretName(UTF8Ref name) {
  const std::string lower = LowerCasedCopy(name.View());
  for (std::string_view part : {"password", "token", "session"})
    if (lower.find(part) != std::string::npos) return true;
  return lower == "savedreportcode" || lower == "domainpass";
}

}  // namespace

AutoUString<UTF8> MaskURLForLog(const URLInfo& url) {
  const bool maskUserInfo = url.HasUserInfo() && url.GetUserInfo().View().find(':') != std::string_view::npos;
  if (!url.HasQuery() && !maskUserInfo) return AutoUString<UTF8>(url.Text());
  URLBuilder builder(url);
  if (maskUserInfo) {
    const std::string_view userInfo = url.GetUserInfo().View();
    std::string masked(userInfo.substr(0, userInfo.find(':') + 1));
    masked.append(Mask);
    builder.SetUserInfo(UTF8Ref(masked));
  }
  if (url.HasQuery()) {
    URLQueryBuilder query = builder.GetQueryBuilder();
    query.Clear();
    for (const auto& [name, value] : SplitURLEncodedPairs(url.GetQuery()))
      query.AddParameter(query.Encode(name), query.Encode(IsSecretName(name) ? UTF8Ref(Mask) : value.Ref()));
    query.Finish();
  }
  return builder.GetURL();
}
