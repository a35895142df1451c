// Puts a multi-line text on one line: every line break (CR, LF, CR LF or
// LF CR, as LineMaker cuts them) becomes one space, and all other bytes stay
// as they are. Header lines of written messages take titles and expressions
// this way.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

AutoUString<UTF8> FlattenLines(UTF8Ref text);
