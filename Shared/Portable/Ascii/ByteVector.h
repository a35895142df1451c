// Copies of byte ranges into standard byte vectors, for callers that must keep
// bytes beyond the call that handed them the range.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"

#include <cstdint>
#include <vector>

void AppendToByteVector(std::vector<std::uint8_t>& bytes, ConstData range);
std::vector<std::uint8_t> MakeByteVector(ConstData range);
