// Checks on file names that come from outside (an upload's file name, a file
// named in a request) before a file of that name is created. A name passes
// only when it holds none of " * / : < > ? \ | and no control byte, is not
// "." or "..", and is at most 256 bytes long.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

// The text with each of " * / : < > ? \ | replaced; every other byte, control
// bytes included, stays.
AutoUString<UTF8> ReplaceIllegalFileNameCharacters(UTF8Ref text, char replacement);

// Raises IllegalFileName for a name that breaks the rules above, and
// IllegalFileNameReserved for "." and "..".
void CheckFileName(UTF8Ref name);
