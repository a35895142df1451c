// Splitting of "name=value&name=value" text (queries and URL-encoded form
// bodies) into decoded pairs. "&" and ";" both end a pair; a name without "="
// in the middle of the text is dropped, one at the very end gets an empty value.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <utility>
#include <vector>

using URLEncodedPair = std::pair<AutoUString<UTF8>, AutoUString<UTF8>>;

std::vector<URLEncodedPair> SplitURLEncodedPairs(UTF8Ref text);

// Form decoding: every "+" is a space, then escapes are decoded (an escape
// left open at the very end is dropped).
AutoUString<UTF8> DecodeFormText(UTF8Ref text);
