// The binary row form of a stored content object in server data answers:
// SiteID, IsRemedo, ContentType (one byte), ParentID, ID, CreationTime, the
// three texts sized, both version vectors, then the field list (a 32-bit
// count; per field a one-byte code, the 32-bit number, name and contents as
// sized texts). Integers little-endian; peers read this layout byte for byte.
#pragma once

#include "Shared/Store/DatabaseObject.h"

#include <vector>

class DataReader;
class DataWriter;

// A field code or content type above 255, which its one byte cannot carry.
class ObjectRowValueTooLarge : public ExceptionPL {
public:
  ObjectRowValueTooLarge();
};

// Raises ObjectRowValueTooLarge before writing anything of the row.
void WriteObjectDefinitionRow(DataWriter& writer, const DatabaseObject& object);
void WriteObjectFieldList(DataWriter& writer, const std::vector<ContentField>& fields);
// Grows the list only with entries that were read whole, so a count larger
// than the data ends in NoMoreData without reserving what the count claims.
void ReadObjectFieldList(DataReader& reader, std::vector<ContentField>& fields);

// Raises ObjectRowValueTooLarge for an object that the row form cannot carry.
void CheckServerDataRow(const DatabaseObject& object);
// The row of the server data row stream.
void WriteServerDataRow(DataWriter& writer, const DatabaseObject& object);
