// The field encodings of the row types that the server data row stream
// carries. Each row is written after its 0x01 marker; integers little-endian.
// The readers on the other side depend on this layout byte for byte.
#pragma once

#include "Shared/Database/PropertyResultRow.h"
#include "Shared/Portable/Dates/DateTime.h"

#include <cstdint>
#include <utility>

class DataWriter;

// A deleted object: its ID and whether it is a remedo.
using DeletedObjectRow = std::pair<std::uint32_t, bool>;

// One computer of a computer list: the flag marks a deleted computer.
struct ComputerRow {
  ComputerID computerID{};
  bool deleted = false;
  DateTime lastReportTime;
};

// 8 bytes.
void WriteServerDataRow(DataWriter& writer, std::uint64_t row);
// The 32-bit ID, then the flag as one byte.
void WriteServerDataRow(DataWriter& writer, const DeletedObjectRow& row);
// The 32-bit ID, the flag as one byte, then the last report time as 64-bit
// microseconds since 1970 and the 32-bit zone offset.
void WriteServerDataRow(DataWriter& writer, const ComputerRow& row);
