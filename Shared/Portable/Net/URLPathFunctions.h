// Small operations on request paths and raw header text, as routing and
// response writing see them.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"

// A URL without a path, or whose path has no segment.
class URLHasNoLastComponent : public DebuggableException {};

// The path without its first character when that is "/".
UTF8Ref StripLeadingSlash(UTF8Ref path) noexcept;
// A non-empty path that begins with "/".
bool IsAbsolutePath(UTF8Ref path) noexcept;
// Byte-for-byte equal, or both relative or both absolute with every segment
// equal (names with escapes decoded, parameters as written).
bool PathsEquivalent(UTF8Ref a, UTF8Ref b) noexcept;
// The last segment of the URL's path, URL-decoded.
AutoUString<UTF8> LastPathComponent(UTF8Ref url);
// The line of a header in a block of raw header lines: from the name (exact
// case; a ":" is added unless it ends with one) at the start of the text or of
// a line to the end of its line, with the continuation lines after it. An
// empty range at the end of the text when the name is not there.
UTF8Ref FindRawHeaderLine(UTF8Ref head, UTF8Ref name);
