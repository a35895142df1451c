// Comparisons of URLs and of percent-encoded text with escapes decoded on the
// fly, without decoded copies. URLTextLess is the ordering of every map keyed
// by URL text: a strict weak ordering in which equivalent URLs are equal.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/UStringRef.h"

// Equal once "%" and two hexadecimal digits (either case) are read as their
// byte on both sides; letters compare exactly ("%7e" equals "~", "A" is not "a").
bool URLEncodedTextsEqual(ConstData a, ConstData b) noexcept;
// The same decoding, compared as unsigned bytes, a proper prefix first.
int CompareURLEncodedTexts(ConstData a, ConstData b) noexcept;

// Byte-identical, or both parsed and URLInfo::Equivalent.
bool URLTextsEquivalent(UTF8Ref a, UTF8Ref b) noexcept;
// False for equivalent texts; otherwise the order of URLInfo::Compare, which
// looks at the components in the order scheme, authority, path, query,
// fragment. Texts are parsed only when they differ.
bool URLTextLess(UTF8Ref a, UTF8Ref b) noexcept;

// Whether the bytes after the last "/" of the URL (all of it without a "/"),
// decoded with URLDecodeText, are the name.
bool URLLastSegmentEquals(UTF8Ref url, UTF8Ref name);
