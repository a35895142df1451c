#include "Shared/Portable/Files/FileNamePattern.h"

#include "Shared/Portable/Ascii/CaseFolding.h"

#include <cstdint>
#include <string_view>

namespace {

// The length of the UTF-8 sequence that starts at `at`; a stray byte counts
// as one character of its own.
std::size_t CharacterLength(std::string_view text, std::size_t at) noexcept {
  const auto lead = static_cast<std::uint8_t>(text[at]);
  std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  std::size_t whole = 1;
  while (whole < length && at + whole < text.size() && (static_cast<std::uint8_t>(text[at + whole]) & 0xC0) == 0x80)
    ++whole;
  return whole;
}

bool SameByte(char a, char b) noexcept {
  const CaseTable& lower = LowerCaseTable();
  return lower[static_cast<std::uint8_t>(a)] == lower[static_cast<std::uint8_t>(b)];
}

// The classic greedy match with one remembered star: on a mismatch, the
// last star takes one more character and matching resumes after it.
bool Matches(std::string_view name, std::string_view pattern) noexcept {
  std::size_t n = 0;
  std::size_t p = 0;
  std::size_t starPattern = std::string_view::npos;
  std::size_t starName = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starPattern = ++p;
      starName = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      n += CharacterLength(name, n);
    } else if (p < pattern.size() && SameByte(pattern[p], name[n])) {
      ++p;
      ++n;
    } else if (starPattern != std::string_view::npos) {
      starName += CharacterLength(name, starName);
      n = starName;
      p = starPattern;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

bool MatchesFileNamePattern(UTF8Ref name, UTF8Ref pattern) noexcept {
  const std::string_view nameText = name.View();
  const std::string_view patternText = pattern.View();
  if (Matches(nameText, patternText)) return true;
  return patternText.ends_with(".*") && nameText.find('.') == std::string_view::npos &&
         Matches(nameText, patternText.substr(0, patternText.size() - 2));
}
