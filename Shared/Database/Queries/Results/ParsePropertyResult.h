// Turns a stored property result (its count, flags and newline-ended text)
// into shared values. The stored form is checked first; a result that breaks
// a rule raises PropertyResultInvalid and nothing is built.
#pragma once

#include "Shared/Database/PropertyResultValueSet.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"

#include <cstdint>

class PropertyResultInvalid : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};

// Count 0: an empty plural result. Count 1: one value, the text without its
// final line feed. More: one value per line, only the last carrying the
// failure mark. Values are interned in the set.
SharedPropertyResult ParsePropertyResult(std::int32_t resultsCount, bool isPlural, bool isFailure, UTF8Ref resultsText,
                                         PropertyResultValueSet& values);
