// The sets of bytes that pass a URLEncoder unescaped, one per place in a URL.
// Every set but the unreserved and printable ones lets "%" through, so text
// that is already percent-encoded keeps its escapes (and a literal "%" is not
// escaped either). No set holds a byte of 0x80 and above.
#pragma once

#include "Shared/Portable/Ascii/CharacterClass.h"

// Letters, digits and - . _ ~
const CharacterClass& URLUnreservedSet() noexcept;
// Unreserved, ! $ & ' ( ) * + , ; = : @ and %
const CharacterClass& URLPathSegmentSet() noexcept;
// The path segment set without ":", for the first segment of a relative path
// without a scheme, where a colon would be read as one.
const CharacterClass& URLFirstSegmentSet() noexcept;
// The path segment set plus / and ?
const CharacterClass& URLQuerySet() noexcept;
// The query set without & + ; = ? and with the space, which the query builder
// turns into "+" after encoding.
const CharacterClass& URLQueryValueSet() noexcept;
// Every byte from space to "~" except "%".
const CharacterClass& URLPrintableSet() noexcept;
