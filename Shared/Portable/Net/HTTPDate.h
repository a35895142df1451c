// The date texts the server writes in response heads: the HTTP form
// "Sun, 06 Nov 1994 08:49:37 GMT" and the short form "06 Nov 1994 08:49:37
// +0000", always UTC, every field of two digits. Empty when the time cannot
// be written (a year beyond four digits).
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>

// The current time.
AutoUString<UTF8> FormatHTTPDate(bool httpForm);
// An instant in microseconds since 1970 UTC.
AutoUString<UTF8> FormatHTTPDateAt(std::int64_t microsecondsSinceEpoch, bool httpForm);
