// A set of byte values, one bit per value, and the fixed ASCII classes of the
// system. Classes are ASCII-only: no byte of 0x80 and above belongs to any of
// them except the non-ASCII and non-graphic classes. Each getter builds its
// class once and returns the same object for the life of the process.
#pragma once

#include <cstdint>

class CharacterClass {
public:
  constexpr CharacterClass() noexcept = default;

  constexpr bool Contains(unsigned char c) const noexcept { return ((words_[c >> 5] >> (c & 31u)) & 1u) != 0; }

  constexpr CharacterClass& Add(unsigned char c) noexcept {
    words_[c >> 5] |= 1u << (c & 31u);
    return *this;
  }
  // Adds first to last, both included.
  constexpr CharacterClass& AddRange(unsigned char first, unsigned char last) noexcept {
    for (unsigned c = first; c <= last; ++c) Add(static_cast<unsigned char>(c));
    return *this;
  }
  constexpr CharacterClass& AddAll(const CharacterClass& other) noexcept {
    for (int i = 0; i < 8; ++i) words_[i] |= other.words_[i];
    return *this;
  }
  constexpr CharacterClass Complement() const noexcept {
    CharacterClass result;
    for (int i = 0; i < 8; ++i) result.words_[i] = ~words_[i];
    return result;
  }

  friend constexpr bool operator==(const CharacterClass&, const CharacterClass&) noexcept = default;

private:
  // Byte c is bit (c mod 32) of word (c div 32).
  std::uint32_t words_[8] = {};
};

const CharacterClass& ControlCharacterSet() noexcept;      // 0x00-0x1F, 0x7F
const CharacterClass& PrintableCharacterSet() noexcept;    // 0x20-0x7E
const CharacterClass& GraphicCharacterSet() noexcept;      // 0x21-0x7E
const CharacterClass& NonGraphicCharacterSet() noexcept;   // complement of graphic
const CharacterClass& NonAsciiSet() noexcept;              // 0x80-0xFF
const CharacterClass& WhitespaceSet() noexcept;            // tab, LF, CR, space
const CharacterClass& BlankSet() noexcept;                 // tab, space
const CharacterClass& LetterSet() noexcept;                // A-Z, a-z
const CharacterClass& DecimalDigitSet() noexcept;          // 0-9
const CharacterClass& AsciiAlphanumericSet() noexcept;     // 0-9, A-Z, a-z
const CharacterClass& PunctuationSet() noexcept;           // graphic, not alphanumeric
const CharacterClass& HexDigitSet() noexcept;              // 0-9, A-F, a-f
const CharacterClass& IdentifierStartSet() noexcept;       // A-Z, a-z, _
const CharacterClass& IdentifierCharacterSet() noexcept;   // 0-9, A-Z, a-z, _
const CharacterClass& LowercaseLetterSet() noexcept;       // a-z
const CharacterClass& UppercaseLetterSet() noexcept;       // A-Z

// The value of a hexadecimal digit of either case. The character is not
// checked: test HexDigitSet first, other characters give meaningless values.
constexpr unsigned HexDigitValue(unsigned char c) noexcept {
  return c > '9' ? (c | 0x20u) - 0x57u : c - 0x30u;
}

// The lower-case hexadecimal digit of the low four bits of value.
constexpr char HexDigitCharacter(unsigned value) noexcept { return "0123456789abcdef"[value & 15u]; }
