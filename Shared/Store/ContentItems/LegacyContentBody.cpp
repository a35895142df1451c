#include "Shared/Store/ContentItems/LegacyContentBody.h"

#include "Shared/Store/ActionDescriptionLink.h"

#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view DirectiveStart = "<!--#include file=\"";
constexpr std::string_view DirectiveEnd = "\"-->";

// The end of the directive that begins at `at`, if one does: the file name
// runs to the first double quote, which "-->" must follow.
std::optional<std::size_t> DirectiveEndAt(std::string_view text, std::size_t at) {
  if (text.substr(at, DirectiveStart.size()) != DirectiveStart) return std::nullopt;
  const std::size_t quote = text.find('"', at + DirectiveStart.size());
  if (quote == std::string_view::npos || text.substr(quote, DirectiveEnd.size()) != DirectiveEnd) return std::nullopt;
  return quote + DirectiveEnd.size();
}

struct Directive {
  std::size_t begin;
  std::size_t end;
};

// The first directive that begins at or after `from`.
std::optional<Directive> NextDirective(std::string_view text, std::size_t from) {
  for (std::size_t at = text.find(DirectiveStart, from); at != std::string_view::npos;
       at = text.find(DirectiveStart, at + 1))
    if (const auto end = DirectiveEndAt(text, at)) return Directive{at, *end};
  return std::nullopt;
}

AutoUString<UTF8> Slice(std::string_view text, std::size_t begin, std::size_t end) {
  return AutoUString<UTF8>(UTF8Ref(text.substr(begin, end - begin)));
}

}  // namespace

// Each step takes the nearest match, as a search with shortest matches does:
// a later choice leaves less text and cannot succeed where the nearest failed.
AutoUString<UTF8> MessageTextFromBody(UTF8Ref body) {
  const std::string_view text = body.View();
  const auto first = NextDirective(text, 0);
  if (!first) return AutoUString<UTF8>();
  const auto second = NextDirective(text, first->end);
  if (!second) return AutoUString<UTF8>();
  const auto third = NextDirective(text, second->end);
  if (!third) return AutoUString<UTF8>();
  return Slice(text, second->end, third->begin);
}

ActionDescriptionLink ExtractActionLinkFromBody(UTF8Ref body, UTF8Ref actionID) {
  const std::string_view text = body.View();
  const std::string anchor = "<A href=\"cid:" + std::string(actionID.View()) + "\">";
  ActionDescriptionLink link;
  std::optional<std::size_t> preLinkBegin;
  for (std::size_t at = text.find(anchor); at != std::string_view::npos; at = text.find(anchor, at + 1)) {
    if ((preLinkBegin = DirectiveEndAt(text, at + anchor.size()))) break;
  }
  if (!preLinkBegin) return link;
  const std::size_t secondAnchor = text.find(anchor, *preLinkBegin);
  if (secondAnchor == std::string_view::npos) return link;
  const std::size_t linkBegin = secondAnchor + anchor.size();
  const std::size_t close = text.find("</A>", linkBegin);
  if (close == std::string_view::npos) return link;
  const auto after = NextDirective(text, close + 4);
  if (!after) return link;
  link.PreLink = Slice(text, *preLinkBegin, secondAnchor);
  link.Link = Slice(text, linkBegin, close);
  link.PostLink = Slice(text, close + 4, after->begin);
  return link;
}
