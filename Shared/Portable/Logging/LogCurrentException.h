// Logs the exception being handled, after a prefix, in a category: its
// GetMessage text for the system's own exceptions, what() for standard ones.
// Call it only inside a handler; it never throws.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

void LogCurrentException(UTF8Ref category, UTF8Ref prefix) noexcept;
