// The layouts both XML writers take: indented lines, plain lines, or one line.
// A layout value other than 0 and 1 means one line, as callers pass 2.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace XMLLayout {

// Every start tag, and every end tag that follows child elements, begins a new
// line, indented by one TAB per enclosing element.
inline constexpr std::uint32_t Indented = 0;
// The same lines without indentation.
inline constexpr std::uint32_t LineBreaks = 1;
// The whole document on one line.
inline constexpr std::uint32_t Compact = 2;

constexpr bool BreaksLines(std::uint32_t layout) noexcept { return layout == Indented || layout == LineBreaks; }

// Passes `count` TABs to `write` in as few pieces as its buffer allows.
template <class Write>
void WriteTabs(std::size_t count, Write&& write) {
  static constexpr std::string_view Tabs = "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";
  while (count != 0) {
    const std::size_t n = std::min(count, Tabs.size());
    write(Tabs.substr(0, n));
    count -= n;
  }
}

}  // namespace XMLLayout
