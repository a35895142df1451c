// Sizes written as "5 MB" or "120KB": the leading decimal digits, multiplied
// by 1024 to the power of the unit when the text ends in exactly "KB", "MB",
// "GB" or "TB" (upper case). Never fails: a text without leading digits gives
// 0, and a size of 2^64 bytes or more gives the largest 64-bit count.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>

std::uint64_t ParseByteSize(UTF8Ref text);
