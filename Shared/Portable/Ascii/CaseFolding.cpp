#include "Shared/Portable/Ascii/CaseFolding.h"

namespace {

constexpr CaseTable MakeTable(unsigned char from, unsigned char to) noexcept {
  CaseTable table{};
  for (unsigned c = 0; c < 256; ++c) table[c] = static_cast<std::uint8_t>(c);
  for (unsigned i = 0; i < 26; ++i) table[from + i] = static_cast<std::uint8_t>(to + i);
  return table;
}

std::string MapCopy(std::string_view text, const CaseTable& table) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
  return result;
}

}  // namespace

const CaseTable& LowerCaseTable() noexcept {
  static constexpr CaseTable table = MakeTable('A', 'a');
  return table;
}

const CaseTable& UpperCaseTable() noexcept {
  static constexpr CaseTable table = MakeTable('a', 'A');
  return table;
}

std::string LowerCasedCopy(std::string_view text) { return MapCopy(text, LowerCaseTable()); }

std::string UpperCasedCopy(std::string_view text) { return MapCopy(text, UpperCaseTable()); }

int CompareIgnoringCase(UTF8Ref a, UTF8Ref b) noexcept {
  const CaseTable& lower = LowerCaseTable();
  const std::size_t lengthA = a.Length();
  const std::size_t lengthB = b.Length();
  const std::size_t common = lengthA < lengthB ? lengthA : lengthB;
  for (std::size_t i = 0; i < common; ++i) {
    const int difference = lower[static_cast<unsigned char>(a.begin[i])] - lower[static_cast<unsigned char>(b.begin[i])];
    if (difference != 0) return difference;
  }
  return lengthA == lengthB ? 0 : (lengthA < lengthB ? -1 : 1);
}

bool EqualsIgnoringCase(UTF8Ref a, UTF8Ref b) noexcept {
  return a.Length() == b.Length() && CompareIgnoringCase(a, b) == 0;
}
