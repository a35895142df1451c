// ASCII case tables and the comparisons built on them. Only A-Z and a-z change
// case; every other byte, including all of 0x80 and above, maps to itself, so
// UTF-8 text keeps its non-ASCII characters exactly as they were.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

using CaseTable = std::array<std::uint8_t, 256>;

const CaseTable& LowerCaseTable() noexcept;  // A-Z to a-z
const CaseTable& UpperCaseTable() noexcept;  // a-z to A-Z

std::string LowerCasedCopy(std::string_view text);
std::string UpperCasedCopy(std::string_view text);

// Three-way comparison of the lower-cased bytes: the difference of the first
// differing pair decides; on a common prefix the longer text is greater.
int CompareIgnoringCase(UTF8Ref a, UTF8Ref b) noexcept;
bool EqualsIgnoringCase(UTF8Ref a, UTF8Ref b) noexcept;
