// The field encodings of the row types that the server data row stream
// carries. Each row is written after its 0x01 marker; integers little-endian.
// The readers on the other side depend on this layout byte for byte.
#pragma once

#include <cstdint>
#include <utility>

class DataWriter;

// A deleted object: its ID and whether it is a remedo.
using DeletedObjectRow = std::pair<std::uint32_t, bool>;

// 8 bytes.
void WriteServerDataRow(DataWriter& writer, std::uint64_t row);
// The 32-bit ID, then the flag as one byte.
void WriteServerDataRow(DataWriter& writer, const DeletedObjectRow& row);
