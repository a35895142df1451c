// Splits a header-layer text at every occurrence of a separator, as SplitText
// does, with one difference: when the separator is empty or longer than the
// text, the whole text (trimmed when asked) is the one piece and is kept even
// when empty. The pieces are ranges into the caller's text.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

#include <vector>

std::vector<UTF8Ref> SplitBySeparator(UTF8Ref text, UTF8Ref separator, bool trim, bool keepEmpty);
