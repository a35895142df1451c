// Parses one whole JSON text into a tree (JSONParser feeding a JSONValueMaker).
// Syntax errors raise InvalidJSON, too deep a nesting JSONNestingTooDeep, an
// over-long number DataOverflow; failures of the reader or file pass through,
// and no partial tree is ever returned.
#pragma once

#include "Shared/Portable/JSON/JSONValue.h"
#include "Shared/Portable/Text/UStringRef.h"

class DataReader;
class FileLocation;

// Reads the reader from its current position to its end.
SharingPtr<JSONValue> ParseJSON(DataReader& reader);
SharingPtr<JSONValue> ParseJSONText(UTF8Ref text);
SharingPtr<JSONValue> ParseJSONFile(const FileLocation& location);
