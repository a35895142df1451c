#include "Shared/Portable/Net/URLPathFunctions.h"

#include "Shared/Portable/Net/URLDecoder.h"
#include "Shared/Portable/Net/URLInfo.h"
#include "Shared/Portable/Net/URLPathIterator.h"

#include <string>
#include <string_view>

UTF8Ref StripLeadingSlash(UTF8Ref path) noexcept {
  if (!path.Empty() && *path.begin == '/') return UTF8Ref(path.begin + 1, path.end);
  return path;
}

bool IsAbsolutePath(UTF8Ref path) noexcept { return !path.Empty() && *path.begin == '/'; }

bool PathsEquivalent(UTF8Ref a, UTF8Ref b) noexcept {
  if (a == b) return true;
  if (IsAbsolutePath(a) != IsAbsolutePath(b)) return false;
  URLPathIterator first(a);
  URLPathIterator second(b);
  for (; !first.AtEnd() && !second.AtEnd(); first.Next(), second.Next())
    if (!first.Current().Equals(second.Current())) return false;
  return first.AtEnd() && second.AtEnd();
}

AutoUString<UTF8> LastPathComponent(UTF8Ref url) {
  const URLInfo info(url);
  if (!info.HasPath()) throw URLHasNoLastComponent();
  const URLPathIterator last = URLPathIterator::FromEnd(info.GetPath());
  if (last.AtEnd()) throw URLHasNoLastComponent();
  return URLDecode(last.Current().Name().AsData());
}

UTF8Ref FindRawHeaderLine(UTF8Ref head, UTF8Ref name) {
  std::string key(name.View());
  if (key.empty() || key.back() != ':') key += ':';
  const std::string_view text = head.View();
  std::size_t at = 0;
  for (;;) {
    at = text.find(key, at);
    if (at == std::string_view::npos) return UTF8Ref(head.end, head.end);
    if (at == 0 || text[at - 1] == '\r' || text[at - 1] == '\n') break;
    ++at;
  }
  std::size_t end = at;
  for (;;) {
    end = text.find_first_of("\r\n", end);
    if (end == std::string_view::npos) return UTF8Ref(head.begin + at, head.end);
    std::size_t next = end + 1;
    if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
    if (next >= text.size() || (text[next] != ' ' && text[next] != '\t')) break;
    end = next;
  }
  return UTF8Ref(head.begin + at, head.begin + end);
}
