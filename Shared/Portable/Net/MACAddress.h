// MAC addresses as numbers: the six bytes in the low 48 bits, the first byte
// of the text most significant. The text is six hexadecimal bytes of either
// case joined by "-" (one digit or leading zeros allowed, 17 bytes at most).
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/FixedCapacityText.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>

// The text is longer than 17 bytes, has fewer than six bytes, or a byte above ff.
class NotAMACAddress : public DebuggableException {};

// A byte that is empty or not hexadecimal raises NotANumeral, one beyond 32
// bits NumeralTooLarge.
std::uint64_t ParseMACAddress(UTF8Ref text);

// The text of the low 48 bits: six bytes, most significant first, as two
// lowercase hexadecimal digits each, joined by "-" ("00-15-5d-01-02-03").
FixedCapacityText<17> FormatMACAddress(std::uint64_t value);
