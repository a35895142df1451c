#include "Shared/Portable/Net/URLCharacterSets.h"

#include <string_view>

namespace {

constexpr CharacterClass With(CharacterClass set, std::string_view characters) noexcept {
  for (const char c : characters) set.Add(static_cast<unsigned char>(c));
  return set;
}

constexpr CharacterClass Unreserved =
    With(CharacterClass().AddRange('0', '9').AddRange('A', 'Z').AddRange('a', 'z'), "-._~");
// The sub-delimiters, "@" and "%": everything of a path segment but ":".
constexpr CharacterClass FirstSegment = With(Unreserved, "!$&'()*+,;=@%");
constexpr CharacterClass PathSegment = With(FirstSegment, ":");

}  // namespace

// Every set is constant-initialised, so no thread can see one half built.

const CharacterClass& URLUnreservedSet() noexcept { return Unreserved; }

const CharacterClass& URLPathSegmentSet() noexcept { return PathSegment; }

const CharacterClass& URLFirstSegmentSet() noexcept { return FirstSegment; }

const CharacterClass& URLQuerySet() noexcept {
  static constexpr CharacterClass set = With(PathSegment, "/?");
  return set;
}

const CharacterClass& URLQueryValueSet() noexcept {
  static constexpr CharacterClass set = With(Unreserved, "!$'()*,:@%/ ");
  return set;
}

const CharacterClass& URLPrintableSet() noexcept {
  static constexpr CharacterClass set = CharacterClass().AddRange(0x20, '%' - 1).AddRange('%' + 1, 0x7E);
  return set;
}
