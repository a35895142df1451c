// Decimal and lower-case hexadecimal texts of integers, written without
// allocating. Digits are produced while the value is non-zero or fewer than the
// minimum were written, so 0 with a minimum of 0 gives the empty text: pass 1
// to get "0". A minimum that cannot fit raises ConstDataCapacityExceeded.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/FixedCapacityText.h"

#include <cstddef>
#include <cstdint>

FixedCapacityText<20> FormatDecimalU64(std::uint64_t value, std::size_t minimumDigits);
FixedCapacityText<10> FormatDecimalU32(std::uint32_t value, std::size_t minimumDigits);
// "-" and the digits of the magnitude; the minimum counts digits only.
FixedCapacityText<21> FormatDecimalI64(std::int64_t value, std::size_t minimumDigits);
FixedCapacityText<11> FormatDecimalI32(std::int32_t value, std::size_t minimumDigits);
// Lower-case digits, no prefix.
FixedCapacityText<16> FormatHexU64(std::uint64_t value, std::size_t minimumDigits);
FixedCapacityText<8> FormatHexU32(std::uint32_t value, std::size_t minimumDigits);

// The shortest decimal text ("0" for zero), as an owned string.
AutoUString<UTF8> FormatSignedDecimalText(std::int64_t value);
AutoUString<UTF8> FormatUnsignedDecimalText(std::uint64_t value);
