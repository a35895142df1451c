#include "Shared/Portable/Formatting/FormatUString.h"

#include "Shared/Portable/Ascii/CharacterClass.h"
#include "Shared/Portable/Formatting/FormatStringScanner.h"

#include <algorithm>
#include <array>

namespace {

// Sorted by name, for the same binary search as the binding table.
constexpr std::array<FormatBinding, 6> ReservedFormatVariables{{
    {"_cbrace", "}"},
    {"_cr", "\r"},
    {"_crlf", "\r\n"},
    {"_lf", "\n"},
    {"_obrace", "{"},
    {"_tab", "\t"},
}};

bool IsReservedName(UTF8Ref name) noexcept { return !name.Empty() && *name.begin == '_'; }

bool BindingLess(const FormatBinding& a, const FormatBinding& b) noexcept {
  if (a.name < b.name) return true;
  if (b.name < a.name) return false;
  return a.value < b.value;
}

// The value of the first entry named `name`, or null when there is none.
const FormatBinding* FindBinding(std::span<const FormatBinding> table, UTF8Ref name) noexcept {
  auto it = std::lower_bound(table.begin(), table.end(), name,
                             [](const FormatBinding& entry, UTF8Ref n) { return entry.name < n; });
  return it != table.end() && it->name == name ? &*it : nullptr;
}

void CheckBoundName(UTF8Ref name) {
  if (name.Empty()) throw ImproperFormatVariableName();
  if (IsReservedName(name)) {
    if (FindBinding(ReservedFormatVariables, name) == nullptr) throw UndefinedFormatVariable();
    return;
  }
  const CharacterClass& identifier = IdentifierCharacterSet();
  for (const char* c = name.begin + 1; c < name.end; ++c)
    if (!identifier.Contains(static_cast<unsigned char>(*c))) throw ImproperFormatVariableName();
}

}  // namespace

void BindFormatArguments(UTF8Ref key, std::span<const UTF8Ref> values, std::span<FormatBinding> table) {
  std::size_t bound = 0;
  FormatStringScanner scanner(key);
  while (scanner.Next()) {
    const FormatPiece& piece = scanner.Piece();
    if (!piece.isPlaceholder) continue;
    CheckBoundName(piece.text);
    if (IsReservedName(piece.text)) continue;
    if (bound == values.size()) throw TooManyFormatArguments();
    table[bound] = FormatBinding{piece.text, values[bound]};
    ++bound;
  }
  if (bound != values.size()) throw TooFewFormatArguments();
  std::sort(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(bound), BindingLess);
}

AutoUString<UTF8> ExpandFormatString(UTF8Ref text, std::span<const FormatBinding> table) {
  std::size_t expected = text.Length();
  for (const FormatBinding& binding : table) expected += binding.value.Length();
  AutoUString<UTF8> result;
  result.Reset(0, expected);

  FormatStringScanner scanner(text);
  while (scanner.Next()) {
    const FormatPiece& piece = scanner.Piece();
    if (!piece.isPlaceholder) {
      result.Append(piece.text);
      continue;
    }
    if (piece.text.Empty()) throw ImproperFormatVariableName();
    const FormatBinding* binding =
        FindBinding(IsReservedName(piece.text) ? std::span<const FormatBinding>(ReservedFormatVariables) : table,
                    piece.text);
    if (binding == nullptr) throw UndefinedFormatVariable();
    result.Append(binding->value);
  }
  return result;
}
