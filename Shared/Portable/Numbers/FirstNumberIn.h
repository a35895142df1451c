// The first run of decimal digits in a text, as a number: "Sent 42 of 50"
// gives 42. Text without a digit gives 0; a sign before the run is not read,
// so the result is never negative. A run too large for the type raises
// NumeralTooLarge.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>

std::int64_t FirstNumberIn(UTF8Ref text);
std::int32_t FirstNumberIn32(UTF8Ref text);
