// Maps, sets, entry lists and optional values in the binary records of the
// server data API: a 32-bit count before the entries, and before an optional
// value a bool that is 1 when the value is absent. Readers never reserve room
// for a count ahead of the entries that arrive, so a count beyond the data
// ends in NoMoreData; what was read before stays and the caller discards it.
#pragma once

#include "Shared/Portable/Binary/BinaryValueEncoding.h"
#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Store/Actions/ActionSettings.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

class DataReader;
class DataWriter;

// A text map from an ordered or a hash map, in the map's iteration order:
// count, then per entry the sized name and the sized value.
template <class Map>
void WriteStringMapBinary(DataWriter& writer, const Map& map) {
  WriteUint32(writer, static_cast<std::uint32_t>(map.size()));
  for (const auto& [name, value] : map) {
    WriteSizedUString(writer, name.Ref());
    WriteSizedUString(writer, value.Ref());
  }
}

// The map is cleared first; a repeated name keeps the last value.
template <class Map>
void ReadStringMapBinary(DataReader& reader, Map& map) {
  map.clear();
  std::uint32_t count = 0;
  ReadUint32(reader, count);
  for (std::uint32_t i = 0; i < count; ++i) {
    AutoUString<UTF8> name = ReadSizedTextAs<AutoUString<UTF8>>(reader);
    AutoUString<UTF8> value = ReadSizedTextAs<AutoUString<UTF8>>(reader);
    map.insert_or_assign(std::move(name), std::move(value));
  }
}

// Count, then each value in ascending order.
void WriteUInt32SetBinary(DataWriter& writer, const std::set<std::uint32_t>& set);
void WriteInt32SetBinary(DataWriter& writer, const std::set<std::int32_t>& set);
// The sets are cleared first.
void ReadUInt32SetBinary(DataReader& reader, std::set<std::uint32_t>& set);
void ReadInt32SetBinary(DataReader& reader, std::set<std::int32_t>& set);

// Count, then per entry the type as a byte, the sized name and the sized SID.
void WriteUserRequirementEntriesBinary(DataWriter& writer, const std::vector<UserRequirementEntry>& entries);
// The vector ends with exactly the entries read.
void ReadUserRequirementEntriesBinary(DataReader& reader, std::vector<UserRequirementEntry>& entries);

// The 34 lock flags as bools, absent flags as all false.
void WriteFlagBlockBinary(DataWriter& writer, const ActionSettingsLocks& locks);
std::optional<ActionSettingsLocks> ReadOptionalFlagBlockBinary(DataReader& reader);

// The optional forms: the "absent" bool, then the value only when present.
void WriteOptionalByteBinary(DataWriter& writer, const std::optional<std::uint32_t>& value);
void WriteOptionalUInt32Binary(DataWriter& writer, const std::optional<std::uint32_t>& value);
void WriteOptionalUInt64Binary(DataWriter& writer, const std::optional<std::int64_t>& value);
void WriteOptionalTextBinary(DataWriter& writer, const std::optional<AutoUString<UTF8>>& text);
void WriteOptionalDateTimeBinary(DataWriter& writer, const std::optional<DateTime>& time);
// The byte widened to 32 bits.
std::optional<std::uint32_t> ReadOptionalByteBinary(DataReader& reader);
std::optional<AutoUString<UTF8>> ReadOptionalTextBinary(DataReader& reader);
std::optional<DateTime> ReadOptionalDateTimeBinary(DataReader& reader);
