// Resolution of relative references against a base URL, as RFC 3986 (5.2)
// does it: the reference's scheme, authority, path and query win in that
// order, a relative path is merged with the base's directory, dot segments
// are removed, and the base's fragment is never kept.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/UStringRef.h"

class URLInfo;

// The path of a reference without scheme, authority or leading "/" put in the
// base's directory.
AutoUString<UTF8> MergeURLPaths(const URLInfo& base, UTF8Ref referencePath);

AutoUString<UTF8> ResolveURL(UTF8Ref reference, UTF8Ref base);

// A relative URL of the name as one path segment ("/", "?", "#" and a ":"
// that could read as a scheme escaped); "." and ".." stay dot segments.
AutoUString<UTF8> MakeSegmentURL(UTF8Ref name);
AutoUString<UTF8> ResolveURLSegment(UTF8Ref base, UTF8Ref name);
