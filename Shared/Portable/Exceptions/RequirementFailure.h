// The failure of an internal requirement: a condition the code relies on did
// not hold. Check requirements with ORV_REQUIRE, which names the source file,
// the line and the condition; an unconditional failure passes "false".
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"

#include <cstdint>

class RequirementFailure : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};

// The file name of a source path: what follows its last "/" or "\", or the
// whole path when it has neither. The range lies inside the path.
UTF8Ref SourceFileNameOf(const char* path) noexcept;

// Logs "REQUIREMENT FAILURE: {condition} ({file}:{line})" in the category
// "critical" when that is enabled. A check that only warns calls it alone.
// (Defined with the logging code, which this layer must not include.)
void LogRequirementFailure(const char* sourcePath, std::uint32_t line, const char* condition);

// Logs the failure, then throws RequirementFailure with "Requirement failure
// at {file}: {line} ({condition})", the line written as the user's locale
// writes numbers.
[[noreturn]] void ThrowRequirementFailure(const char* sourcePath, std::uint32_t line, const char* condition);

#define ORV_REQUIRE(condition) \
  do { \
    if (!(condition)) ThrowRequirementFailure(__FILE__, __LINE__, #condition); \
  } while (false)
