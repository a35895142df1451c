// Edits of a URL's path and scheme that compose a new URL text through a
// URLBuilder (so the builder's normalisations apply to the result).
#pragma once

#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/UStringRef.h"

struct URLPathComponent;

// With the flag, the URL with its scheme replaced by "https"; without, an
// unchanged copy.
AutoUString<UTF8> WithHTTPSScheme(UTF8Ref url, bool useHTTPS);

// The URL with the replacement (a raw segment) in place of every path segment
// equal to the target; the other segments are kept.
AutoUString<UTF8> ReplaceURLPathComponent(UTF8Ref url, const URLPathComponent& target, UTF8Ref replacement);
// The same edit, giving only the new path text.
AutoUString<UTF8> URLPathWithComponentReplaced(UTF8Ref url, const URLPathComponent& target, UTF8Ref replacement);

// All segments but the last ("a/b/c" gives "a/b", "/a/b/" gives "a/b"); a
// path of one segment is kept whole.
AutoUString<UTF8> ParentURLPath(UTF8Ref path);
// The URL with its path reduced as ParentURLPath does.
AutoUString<UTF8> ParentURL(UTF8Ref url);

// The URL with every path segment name decoded and re-escaped with only the
// unreserved bytes left bare (lower-case hexadecimal); segment parameters are
// dropped. A URL without a path comes back unchanged.
AutoUString<UTF8> CanonicalizeURLPath(UTF8Ref url);
