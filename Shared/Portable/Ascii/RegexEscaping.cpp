#include "Shared/Portable/Ascii/RegexEscaping.h"

std::string EscapeRegexText(std::string_view text) {
  static constexpr std::string_view special = ".[{()\\*+?|^$";
  std::string result;
  result.reserve(text.size() + 8);
  for (char c : text) {
    if (special.find(c) != std::string_view::npos) result.push_back('\\');
    result.push_back(c);
  }
  return result;
}
