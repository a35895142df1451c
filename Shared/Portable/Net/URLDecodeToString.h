// Decoding of path segments and query values for the request handlers: every
// "+" is a blank, then every "%" with two hexadecimal digits is that byte; an
// escape left open at the end is kept as it stands.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/AutoUString.h"

AutoUString<UTF8> URLDecodeToString(ConstData bytes);
