// Matches a file name against a pattern of the directory loops: "*" stands for
// any run of characters (none included), "?" for exactly one character (a
// whole UTF-8 sequence), everything else for itself without regard to ASCII
// case. A pattern ending in ".*" also matches a name without any dot that
// matches the part before it, so "*.*" matches every name.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

bool MatchesFileNamePattern(UTF8Ref name, UTF8Ref pattern) noexcept;
