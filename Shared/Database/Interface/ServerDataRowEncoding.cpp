#include "Shared/Database/Interface/ServerDataRowEncoding.h"

#include "Shared/Portable/Binary/BinaryValueEncoding.h"

void WriteServerDataRow(DataWriter& writer, std::uint64_t row) { WriteUint64(writer, row); }

void WriteServerDataRow(DataWriter& writer, const DeletedObjectRow& row) {
  WriteUint32(writer, row.first);
  WriteBool(writer, row.second);
}

void WriteServerDataRow(DataWriter& writer, const ComputerRow& row) {
  WriteUint32(writer, static_cast<std::uint32_t>(row.computerID));
  WriteBool(writer, row.deleted);
  WriteDateTime(writer, row.lastReportTime);
}
