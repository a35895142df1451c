#include "Shared/Store/ActionDescriptionLink.h"

#include "Shared/Portable/Formatting/FormatUString.h"

#include <string_view>

namespace {

constexpr std::string_view OpenTag = "<link>";
constexpr std::string_view CloseTag = "</link>";

}  // namespace

// The split is that of the greedy "(.*)<link>(.*)</link>(.*)" over the bytes,
// found by searching: the regular expression engine would match in the
// content character set and lose the characters that set lacks.
std::unique_ptr<ActionDescriptionLink> ParseActionDescriptionLink(UTF8Ref text) {
  const std::string_view view = text.View();
  const std::size_t close = view.rfind(CloseTag);
  if (close == std::string_view::npos || close < OpenTag.size()) return nullptr;
  const std::size_t open = view.rfind(OpenTag, close - OpenTag.size());
  if (open == std::string_view::npos) return nullptr;
  auto link = std::make_unique<ActionDescriptionLink>();
  link->PreLink.Assign(UTF8Ref(view.substr(0, open)));
  link->Link.Assign(UTF8Ref(view.substr(open + OpenTag.size(), close - open - OpenTag.size())));
  link->PostLink.Assign(UTF8Ref(view.substr(close + CloseTag.size())));
  return link;
}

AutoUString<UTF8> FormatActionDescriptionLink(const ActionDescriptionLink& link) {
  return FormatUString("{pre}<link>{link}</link>{post}", link.PreLink, link.Link, link.PostLink);
}
