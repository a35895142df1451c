#include "Shared/Store/Actions/BinaryCollections.h"

void WriteUInt32SetBinary(DataWriter& writer, const std::set<std::uint32_t>& set) {
  WriteUint32(writer, static_cast<std::uint32_t>(set.size()));
  for (std::uint32_t value : set) WriteUint32(writer, value);
}

void WriteInt32SetBinary(DataWriter& writer, const std::set<std::int32_t>& set) {
  WriteUint32(writer, static_cast<std::uint32_t>(set.size()));
  for (std::int32_t value : set) WriteInt32(writer, value);
}

void ReadUInt32SetBinary(DataReader& reader, std::set<std::uint32_t>& set) {
  set.clear();
  std::uint32_t count = 0;
  ReadUint32(reader, count);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t value = 0;
    ReadUint32(reader, value);
    set.insert(value);
  }
}

void ReadInt32SetBinary(DataReader& reader, std::set<std::int32_t>& set) {
  set.clear();
  std::uint32_t count = 0;
  ReadUint32(reader, count);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::int32_t value = 0;
    ReadInt32(reader, value);
    set.insert(value);
  }
}

void WriteUserRequirementEntriesBinary(DataWriter& writer, const std::vector<UserRequirementEntry>& entries) {
  WriteUint32(writer, static_cast<std::uint32_t>(entries.size()));
  for (const UserRequirementEntry& entry : entries) {
    WriteUint8(writer, entry.Type);
    WriteSizedUString(writer, entry.Name.Ref());
    WriteSizedUString(writer, entry.SID.Ref());
  }
}

void ReadUserRequirementEntriesBinary(DataReader& reader, std::vector<UserRequirementEntry>& entries) {
  std::uint32_t count = 0;
  ReadUint32(reader, count);
  entries.clear();
  for (std::uint32_t i = 0; i < count; ++i) {
    UserRequirementEntry entry;
    ReadUint8(reader, entry.Type);
    ReadSizedData(reader, entry.Name);
    ReadSizedData(reader, entry.SID);
    entries.push_back(std::move(entry));
  }
}

void WriteFlagBlockBinary(DataWriter& writer, const ActionSettingsLocks& locks) {
  for (bool flag : locks.Flags) WriteBool(writer, flag);
}

std::optional<ActionSettingsLocks> ReadOptionalFlagBlockBinary(DataReader& reader) {
  bool absent = false;
  ReadBool(reader, absent);
  if (absent) return std::nullopt;
  ActionSettingsLocks locks;
  for (bool& flag : locks.Flags) ReadBool(reader, flag);
  return locks;
}

void WriteOptionalByteBinary(DataWriter& writer, const std::optional<std::uint32_t>& value) {
  WriteBool(writer, !value);
  if (value) WriteUint8(writer, *value);
}

void WriteOptionalUInt32Binary(DataWriter& writer, const std::optional<std::uint32_t>& value) {
  WriteBool(writer, !value);
  if (value) WriteUint32(writer, *value);
}

void WriteOptionalUInt64Binary(DataWriter& writer, const std::optional<std::int64_t>& value) {
  WriteBool(writer, !value);
  if (value) WriteUint64(writer, static_cast<std::uint64_t>(*value));
}

void WriteOptionalTextBinary(DataWriter& writer, const std::optional<AutoUString<UTF8>>& text) {
  WriteBool(writer, !text);
  if (text) WriteSizedUString(writer, text->Ref());
}

void WriteOptionalDateTimeBinary(DataWriter& writer, const std::optional<DateTime>& time) {
  WriteBool(writer, !time);
  if (time) WriteDateTime(writer, *time);
}

std::optional<std::uint32_t> ReadOptionalByteBinary(DataReader& reader) {
  bool absent = false;
  ReadBool(reader, absent);
  if (absent) return std::nullopt;
  std::uint32_t value = 0;
  ReadUint8(reader, value);
  return value;
}

std::optional<AutoUString<UTF8>> ReadOptionalTextBinary(DataReader& reader) {
  bool absent = false;
  ReadBool(reader, absent);
  if (absent) return std::nullopt;
  return ReadSizedTextAs<AutoUString<UTF8>>(reader);
}

std::optional<DateTime> ReadOptionalDateTimeBinary(DataReader& reader) {
  bool absent = false;
  ReadBool(reader, absent);
  if (absent) return std::nullopt;
  DateTime time;
  ReadDateTime(reader, time);
  return time;
}
