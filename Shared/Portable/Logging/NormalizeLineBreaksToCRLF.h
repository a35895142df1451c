// Makes every line break of a text a CR LF pair: a lone LF gets a CR before
// it, a lone CR an LF after it (also at the very end), and CR LF pairs stay
// as they are. Log files written this way read alike in every editor.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

AutoUString<UTF8> NormalizeLineBreaksToCRLF(UTF8Ref text);
