// Writes text as the body of a JSON string (the caller writes the quotes).
// Control bytes, quote, apostrophe, slash, backslash and DEL are escaped;
// every byte of 0x80 and above passes unchanged, so UTF-8 stays raw UTF-8.
// Runs of unchanged bytes go to the receiver as slices of the given text.
#pragma once

#include "Shared/Portable/Text/UTextReceiver.h"

void JSONEscape(UTF8Ref text, UTextReceiver<UTF8>& receiver);
