// Character counts of UTF-8 text by lead bytes alone: below 0x80 one byte,
// from 0xF0 four, from 0xE0 three, any other byte two. Continuation bytes are
// not checked, so malformed text still gives an answer, never an error.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

#include <cstddef>

std::size_t CountUTF8Characters(UTF8Ref text) noexcept;

// The byte offset after skipping `count` characters from the start; never
// beyond the text's length, also when the last character is cut short.
std::size_t UTF8ByteOffsetOfCharacter(UTF8Ref text, std::size_t count) noexcept;
