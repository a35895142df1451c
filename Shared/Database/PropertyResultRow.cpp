#include "Shared/Database/PropertyResultRow.h"

#include "Shared/Portable/Binary/BinaryValueEncoding.h"

void WriteServerDataRow(DataWriter& writer, ComputerID row) { WriteInt32(writer, static_cast<std::int32_t>(row)); }

void WriteServerDataRow(DataWriter& writer, const PropertyResultRow& row) {
  WriteInt32(writer, row.siteID);
  WriteInt32(writer, row.analysisID);
  WriteInt32(writer, row.propertyID);
  WriteInt32(writer, static_cast<std::int32_t>(row.computerID));
  WriteInt32(writer, row.resultsCount);
  WriteBool(writer, row.isFailure);
  WriteBool(writer, row.isPlural);
  WriteSizedUString(writer, row.resultsText.Ref());
}
