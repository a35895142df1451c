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

// The rest of the text is kept as it came (no port check, no path
// normalisation), so a log shows the request that was made.
AutoUString<UTF8> MaskURLForLog(const URLInfo& url) {
  const UTF8Ref text = url.Text();
  std::string logged;
  const char* copied = text.begin;
  const auto copyUpTo = [&](const char* position) {
    logged.append(copied, position);
    copied = position;
  };
  if (url.HasUserInfo()) {
    const UTF8Ref userInfo = url.GetUserInfo();
    const auto colon = userInfo.View().find(':');
    if (colon != std::string_view::npos) {
      copyUpTo(userInfo.begin + colon + 1);
      logged.append(Mask);
      copied = userInfo.end;
    }
  }
  if (url.HasQuery()) {
    const UTF8Ref query = url.GetQuery();
    copyUpTo(query.begin - 1);  // up to the "?"
    URLQueryBuilder masked;
    for (const auto& [name, value] : SplitURLEncodedPairs(query))
      masked.AddParameter(masked.Encode(name), masked.Encode(IsSecretName(name) ? UTF8Ref(Mask) : value.Ref()));
    if (!masked.Text().Empty()) {
      logged.push_back('?');
      logged.append(masked.Text().View());
    }
    copied = query.end;
  }
  copyUpTo(text.end);
  return AutoUString<UTF8>(UTF8Ref(logged));
}
