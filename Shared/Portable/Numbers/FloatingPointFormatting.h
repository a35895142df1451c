// The text of a double shown to a resolution: digits finer than the resolution
// are left out ("3.14" for 3.14159 at 0.01; a resolution of 0 shows all 15
// significant digits). Values from 10^15 up to 10^23 cannot be written: they
// raise TooLargeForStandardNotation; larger or finer ones use an exponent.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/FixedCapacityText.h"

// More than 15 integer digits would be needed.
class TooLargeForStandardNotation : public DebuggableException {};

// Infinities are "+infinity" and "-infinity", not-a-number "NaN", zero "0.0".
// A text longer than 24 characters raises DataOverflow.
FixedCapacityText<24> FormatFloatingPoint(double value, double resolution);
