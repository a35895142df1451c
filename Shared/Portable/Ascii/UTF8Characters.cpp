#include "Shared/Portable/Ascii/UTF8Characters.h"

namespace {

std::size_t CharacterLength(char lead) noexcept {
  const auto c = static_cast<unsigned char>(lead);
  if (c < 0x80) return 1;
  if (c >= 0xF0) return 4;
  if (c >= 0xE0) return 3;
  return 2;
}

}  // namespace

std::size_t CountUTF8Characters(UTF8Ref text) noexcept {
  const std::size_t length = text.Length();
  std::size_t characters = 0;
  for (std::size_t offset = 0; offset < length; offset += CharacterLength(text.begin[offset])) ++characters;
  return characters;
}

std::size_t UTF8ByteOffsetOfCharacter(UTF8Ref text, std::size_t count) noexcept {
  const std::size_t length = text.Length();
  std::size_t offset = 0;
  for (std::size_t skipped = 0; skipped < count && offset < length; ++skipped) offset += CharacterLength(text.begin[offset]);
  return offset < length ? offset : length;
}
