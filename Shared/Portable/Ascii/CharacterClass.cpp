#include "Shared/Portable/Ascii/CharacterClass.h"

namespace {

constexpr CharacterClass Range(unsigned char first, unsigned char last) noexcept {
  return CharacterClass().AddRange(first, last);
}

}  // namespace

// Every class is constant-initialised, so no thread can see one half built.

const CharacterClass& ControlCharacterSet() noexcept {
  static constexpr CharacterClass set = Range(0x00, 0x1F).Add(0x7F);
  return set;
}

const CharacterClass& PrintableCharacterSet() noexcept {
  static constexpr CharacterClass set = Range(0x20, 0x7E);
  return set;
}

const CharacterClass& GraphicCharacterSet() noexcept {
  static constexpr CharacterClass set = Range(0x21, 0x7E);
  return set;
}

const CharacterClass& NonGraphicCharacterSet() noexcept {
  static constexpr CharacterClass set = Range(0x21, 0x7E).Complement();
  return set;
}

const CharacterClass& NonAsciiSet() noexcept {
  static constexpr CharacterClass set = Range(0x80, 0xFF);
  return set;
}

const CharacterClass& WhitespaceSet() noexcept {
  static constexpr CharacterClass set = CharacterClass().Add('\t').Add('\n').Add('\r').Add(' ');
  return set;
}

const CharacterClass& BlankSet() noexcept {
  static constexpr CharacterClass set = CharacterClass().Add('\t').Add(' ');
  return set;
}

const CharacterClass& LetterSet() noexcept {
  static constexpr CharacterClass set = Range('A', 'Z').AddRange('a', 'z');
  return set;
}

const CharacterClass& DecimalDigitSet() noexcept {
  static constexpr CharacterClass set = Range('0', '9');
  return set;
}

const CharacterClass& AsciiAlphanumericSet() noexcept {
  static constexpr CharacterClass set = Range('0', '9').AddRange('A', 'Z').AddRange('a', 'z');
  return set;
}

const CharacterClass& PunctuationSet() noexcept {
  static constexpr CharacterClass set = Range(0x21, 0x2F).AddRange(0x3A, 0x40).AddRange(0x5B, 0x60).AddRange(0x7B, 0x7E);
  return set;
}

const CharacterClass& HexDigitSet() noexcept {
  static constexpr CharacterClass set = Range('0', '9').AddRange('A', 'F').AddRange('a', 'f');
  return set;
}

const CharacterClass& IdentifierStartSet() noexcept {
  static constexpr CharacterClass set = Range('A', 'Z').AddRange('a', 'z').Add('_');
  return set;
}

const CharacterClass& IdentifierCharacterSet() noexcept {
  static constexpr CharacterClass set = Range('0', '9').AddRange('A', 'Z').AddRange('a', 'z').Add('_');
  return set;
}

const CharacterClass& LowercaseLetterSet() noexcept {
  static constexpr CharacterClass set = Range('a', 'z');
  return set;
}

const CharacterClass& UppercaseLetterSet() noexcept {
  static constexpr CharacterClass set = Range('A', 'Z');
  return set;
}
