#include "Shared/Portable/Net/AppendURLPath.h"

#include "Shared/Portable/Files/FileName.h"

#include <string_view>
#include <vector>

FileLocation AppendURLPath(const FileLocation& base, UTF8Ref path) {
  std::string_view text = path.View();
  text = text.substr(0, text.find('\0'));
  std::vector<std::string_view> segments;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '/' && text[i] != '\\') continue;
    const std::string_view segment = text.substr(start, i - start);
    start = i + 1;
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
      continue;
    }
    segments.push_back(segment);
  }
  FileLocation location = base;
  for (std::string_view segment : segments) {
    const FileName name{UTF8Ref(segment)};
    // An over-long segment gives an empty name, which would silently drop it.
    if (name.Empty()) throw IllegalFileName();
    location = location.Child(name);
  }
  return location;
}
