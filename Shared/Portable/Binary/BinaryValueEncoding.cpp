#include "Shared/Portable/Binary/BinaryValueEncoding.h"

#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Pipeline/DataReader.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/SharedUString.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <utility>

namespace {

// The one 32-bit length that readers refuse, so writers refuse it too.
constexpr std::uint32_t UnreadableLength = std::numeric_limits<std::uint32_t>::max();

template <class Unsigned>
void WriteLittleEndian(DataWriter& writer, Unsigned value) {
  std::uint8_t bytes[sizeof(Unsigned)];
  for (std::size_t i = 0; i < sizeof(Unsigned); ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
  writer.Write(ConstData(bytes, sizeof bytes));
}

template <class Unsigned>
Unsigned ReadLittleEndian(DataReader& reader) {
  std::uint8_t bytes[sizeof(Unsigned)];
  reader.Read(MutableData(bytes, sizeof bytes));
  Unsigned value = 0;
  for (std::size_t i = 0; i < sizeof(Unsigned); ++i) value |= static_cast<Unsigned>(Unsigned{bytes[i]} << (8 * i));
  return value;
}

std::uint32_t ReadLength(DataReader& reader) {
  const auto length = ReadLittleEndian<std::uint32_t>(reader);
  if (length == UnreadableLength) throw RequiredValueWouldOverflow();
  return length;
}

// The room of the first step: what an owned text holds without a heap block.
constexpr std::size_t FirstStep = AutoUString<UTF8>::InlineCapacity;

// Reads `length` bytes into storage that makeRoom(kept, size) provides: room
// for `size` bytes that starts with the `kept` bytes read so far. Each step at
// most doubles the room, so the storage stays within twice the bytes that
// really arrived, whatever length the data claims.
template <class MakeRoom>
void ReadInSteps(DataReader& reader, std::size_t length, MakeRoom makeRoom) {
  std::size_t kept = 0;
  while (kept < length) {
    const std::size_t size = std::min(length, std::max(FirstStep, 2 * kept));
    std::uint8_t* storage = makeRoom(kept, size);
    reader.Read(MutableData(storage + kept, storage + size));
    kept = size;
  }
}

AutoUString<UTF8> ReadSizedUTF8(DataReader& reader) {
  const std::uint32_t length = ReadLength(reader);
  AutoUString<UTF8> text;
  ReadInSteps(reader, length, [&text](std::size_t kept, std::size_t size) {
    AutoUString<UTF8> grown;
    grown.Reset(size, size);
    std::memcpy(grown.Begin(), text.Begin(), kept);
    text.MoveAssign(grown);
    return reinterpret_cast<std::uint8_t*>(text.Begin());
  });
  return text;
}

}  // namespace

void WriteUint8(DataWriter& writer, std::uint8_t value) { writer.Write(ConstData(&value, 1)); }

void WriteUint8(DataWriter& writer, std::uint32_t value) { WriteUint8(writer, static_cast<std::uint8_t>(value)); }

void WriteBool(DataWriter& writer, bool value) { WriteUint8(writer, static_cast<std::uint8_t>(value ? 1 : 0)); }

void WriteUint16(DataWriter& writer, std::uint16_t value) { WriteLittleEndian(writer, value); }

void WriteInt32(DataWriter& writer, std::int32_t value) {
  WriteLittleEndian(writer, static_cast<std::uint32_t>(value));
}

void WriteUint32(DataWriter& writer, std::uint32_t value) { WriteLittleEndian(writer, value); }

void WriteInt64(DataWriter& writer, std::int64_t value) {
  WriteLittleEndian(writer, static_cast<std::uint64_t>(value));
}

void WriteUint64(DataWriter& writer, std::uint64_t value) { WriteLittleEndian(writer, value); }

void WriteDouble(DataWriter& writer, double value) { WriteLittleEndian(writer, std::bit_cast<std::uint64_t>(value)); }

void WriteSizedData(DataWriter& writer, ConstData bytes) {
  const std::size_t length = bytes.Length();
  if (length >= UnreadableLength) throw RequiredValueWouldOverflow();
  WriteUint32(writer, static_cast<std::uint32_t>(length));
  if (length != 0) writer.Write(bytes);
}

void WriteSizedUString(DataWriter& writer, UTF8Ref text) { WriteSizedData(writer, text.AsData()); }

void WriteSizedString(DataWriter& writer, std::string_view text) { WriteSizedData(writer, ConstData(text)); }

void WriteDate(DataWriter& writer, const Date& date) {
  WriteUint8(writer, date.day);
  WriteUint8(writer, date.month);
  WriteUint32(writer, date.year);
}

void WriteTimeOfDay(DataWriter& writer, const TimeOfDay& time) {
  WriteUint8(writer, time.hour);
  WriteUint8(writer, time.minute);
  WriteUint8(writer, time.second);
}

void WriteDateTime(DataWriter& writer, const DateTime& value) {
  WriteInt64(writer, value.MicrosecondsSinceEpoch());
  WriteInt32(writer, value.zone.seconds);
}

void ReadUint8(DataReader& reader, std::uint8_t& value) { value = ReadLittleEndian<std::uint8_t>(reader); }

void ReadUint8(DataReader& reader, std::uint32_t& value) { value = ReadLittleEndian<std::uint8_t>(reader); }

void ReadBool(DataReader& reader, bool& value) { value = ReadLittleEndian<std::uint8_t>(reader) != 0; }

void ReadUint16(DataReader& reader, std::uint16_t& value) { value = ReadLittleEndian<std::uint16_t>(reader); }

void ReadInt32(DataReader& reader, std::int32_t& value) {
  value = static_cast<std::int32_t>(ReadLittleEndian<std::uint32_t>(reader));
}

void ReadUint32(DataReader& reader, std::uint32_t& value) { value = ReadLittleEndian<std::uint32_t>(reader); }

void ReadInt64(DataReader& reader, std::int64_t& value) {
  value = static_cast<std::int64_t>(ReadLittleEndian<std::uint64_t>(reader));
}

void ReadUint64(DataReader& reader, std::uint64_t& value) { value = ReadLittleEndian<std::uint64_t>(reader); }

void ReadDouble(DataReader& reader, double& value) {
  value = std::bit_cast<double>(ReadLittleEndian<std::uint64_t>(reader));
}

void ReadSizedData(DataReader& reader, AutoUString<UTF8>& text) {
  AutoUString<UTF8> read = ReadSizedUTF8(reader);
  text.MoveAssign(read);
}

void ReadSizedText(DataReader& reader, CopiedUString<UTF8>& text) { StoreBuiltText(text, ReadSizedUTF8(reader)); }

void ReadSizedText(DataReader& reader, SharedUString& text) { text = ReadSizedUTF8(reader); }

void ReadSizedStdString(DataReader& reader, std::string& text) {
  const std::uint32_t length = ReadLength(reader);
  std::string read;
  ReadInSteps(reader, length, [&read](std::size_t, std::size_t size) {
    read.resize(size);
    return reinterpret_cast<std::uint8_t*>(read.data());
  });
  text = std::move(read);
}

void ReadDate(DataReader& reader, Date& date) {
  Date read;
  ReadUint8(reader, read.day);
  ReadUint8(reader, read.month);
  ReadUint32(reader, read.year);
  date = read;
}

void ReadTimeOfDay(DataReader& reader, TimeOfDay& time) {
  TimeOfDay read;
  ReadUint8(reader, read.hour);
  ReadUint8(reader, read.minute);
  ReadUint8(reader, read.second);
  time = read;
}

void ReadDateTime(DataReader& reader, DateTime& value) {
  std::int64_t microseconds = 0;
  std::int32_t zoneSeconds = 0;
  ReadInt64(reader, microseconds);
  ReadInt32(reader, zoneSeconds);
  value = DateTime(microseconds, TimeZone(zoneSeconds));
}
