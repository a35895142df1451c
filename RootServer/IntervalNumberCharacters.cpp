#include "RootServer/IntervalNumberCharacters.h"

const CharacterClass& IntervalNumberCharacters() noexcept {
  static constexpr CharacterClass characters = CharacterClass().AddRange('0', '9').Add('.');
  return characters;
}
