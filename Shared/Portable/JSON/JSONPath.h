// Picks one value out of a JSON tree by a path: "$", then member names after
// dots or quoted in brackets, and array indexes in brackets, as in "$.a[1].b"
// or "$['a'][1]['b']". A quoted name writes an apostrophe as \' and may use
// JSON escapes. The result shares ownership with the tree, which is never
// changed. No wildcards, slices or filters: a path names exactly one value.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/JSON/JSONValue.h"
#include "Shared/Portable/Text/UStringRef.h"

// A malformed path, a missing member or an index beyond the array's end.
// A step that meets the wrong kind of value raises JSONTypeMismatch instead;
// an index that is no unsigned 32-bit numeral NotANumeral or NumeralTooLarge,
// and a malformed escape in a quoted name InvalidJSON.
class InvalidJSONPath : public DebuggableException {};

SharingPtr<JSONValue> EvaluateJSONPath(UTF8Ref path, SharingPtr<JSONValue> value);
