#include "Shared/Store/ContentItems/LegacyContentBody.h"

#include "Shared/Portable/Regex/URegex.h"
#include "Shared/Store/ActionDescriptionLink.h"

#include <string>
#include <string_view>

namespace {

constexpr std::string_view IncludeDirective = "<!--#include file=\"[^\"]*\"-->";

// URegex matches whole subjects; a leading shortest and a trailing longest
// run of anything turn that into a search for the first match.
std::string SearchPattern(const std::string& pattern) { return "(?s).*?" + pattern + ".*"; }

std::string EscapeActionID(UTF8Ref id) {
  std::string escaped;
  for (const char c : id.View()) {
    if (std::string_view(".[{()\\*+?|^$").find(c) != std::string_view::npos) escaped += '\\';
    escaped += c;
  }
  return escaped;
}

}  // namespace

AutoUString<UTF8> MessageTextFromBody(UTF8Ref body) {
  const std::string include(IncludeDirective);
  URegex pattern(UTF8Ref(SearchPattern(include + ".*?" + include + "(.*?)" + include)));
  if (!pattern.Matches(body)) return AutoUString<UTF8>();
  return pattern.Group(1);
}

ActionDescriptionLink ExtractActionLinkFromBody(UTF8Ref body, UTF8Ref actionID) {
  const std::string include(IncludeDirective);
  const std::string anchor = "<A href=\"cid:" + EscapeActionID(actionID) + "\">";
  URegex pattern(UTF8Ref(SearchPattern(anchor + include + "(.*?)" + anchor + "(.*?)</A>(.*?)" + include)));
  ActionDescriptionLink link;
  if (!pattern.Matches(body)) return link;
  link.PreLink = pattern.Group(1);
  link.Link = pattern.Group(2);
  link.PostLink = pattern.Group(3);
  return link;
}
