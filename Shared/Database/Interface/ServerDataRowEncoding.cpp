#include "Shared/Database/Interface/ServerDataRowEncoding.h"

#include "Shared/Portable/Binary/BinaryValueEncoding.h"

void WriteServerDataRow(DataWriter& writer, std::uint64_t row) { WriteUint64(writer, row); }

void WriteServerDataRow(DataWriter& writer, const DeletedObjectRow& row) {
  WriteUint32(writer, row.first);
  WriteBool(writer, row.second);
}
