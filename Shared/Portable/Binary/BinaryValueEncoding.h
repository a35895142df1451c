// The compact binary form of stored and transmitted records: values written
// one after the other without names, tags, padding or separators, integers
// little-endian whatever their width. Records are read back in the order they
// were written; a reader that runs out of bytes raises NoMoreData.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/TextEncoding.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

class DataReader;
class DataWriter;
class SharedUString;
struct Date;
struct DateTime;
struct TimeOfDay;
template <class E>
class AutoUString;
template <class E>
class CopiedUString;

// Each writer hands its value's bytes to one Write call, except where noted.
// Both forms write the low byte of the value.
void WriteUint8(DataWriter& writer, std::uint8_t value);
void WriteUint8(DataWriter& writer, std::uint32_t value);
// 1 for true, 0 for false.
void WriteBool(DataWriter& writer, bool value);
void WriteUint16(DataWriter& writer, std::uint16_t value);
// Two's complement for the signed forms.
void WriteInt32(DataWriter& writer, std::int32_t value);
void WriteUint32(DataWriter& writer, std::uint32_t value);
void WriteInt64(DataWriter& writer, std::int64_t value);
void WriteUint64(DataWriter& writer, std::uint64_t value);
// The IEEE 754 binary64 bit pattern.
void WriteDouble(DataWriter& writer, double value);

// Sized data: the length as an unsigned 32-bit integer, then (in a second
// Write, and only when the length is not 0) the bytes, with no terminator.
// A range of 0xFFFFFFFF bytes or more raises RequiredValueWouldOverflow and
// writes nothing: no reader accepts that length.
void WriteSizedData(DataWriter& writer, ConstData bytes);
void WriteSizedUString(DataWriter& writer, UTF8Ref text);
void WriteSizedString(DataWriter& writer, std::string_view text);

// Day (1 byte), month (1 byte), year (unsigned 32-bit): 6 bytes in three Writes.
void WriteDate(DataWriter& writer, const Date& date);
// Hour, minute, second: 3 bytes in three Writes.
void WriteTimeOfDay(DataWriter& writer, const TimeOfDay& time);
// The instant as signed 64-bit microseconds since 1970-01-01 00:00:00 UTC,
// then the zone offset in whole seconds (signed 32-bit): 12 bytes in two
// Writes. Raises RequiredValueWouldOverflow for a date too far from 1970.
void WriteDateTime(DataWriter& writer, const DateTime& value);

// Each reader reads exactly its value's bytes. Any non-zero byte is true.
void ReadUint8(DataReader& reader, std::uint8_t& value);
void ReadUint8(DataReader& reader, std::uint32_t& value);
void ReadBool(DataReader& reader, bool& value);
void ReadUint16(DataReader& reader, std::uint16_t& value);
void ReadInt32(DataReader& reader, std::int32_t& value);
void ReadUint32(DataReader& reader, std::uint32_t& value);
void ReadInt64(DataReader& reader, std::int64_t& value);
void ReadUint64(DataReader& reader, std::uint64_t& value);
void ReadDouble(DataReader& reader, double& value);

// Sized data into an owned text; the bytes are taken as they are, unchecked.
// A length of 0xFFFFFFFF raises RequiredValueWouldOverflow before anything is
// allocated. Storage grows with the bytes that actually arrive, never ahead
// of them by more than their own size, so a length that claims more than the
// source holds raises NoMoreData without reserving what it claimed. The target
// is changed only when the whole value was read.
void ReadSizedData(DataReader& reader, AutoUString<UTF8>& text);
void ReadSizedText(DataReader& reader, CopiedUString<UTF8>& text);
void ReadSizedText(DataReader& reader, SharedUString& text);
// Sized data as a new text of type Text (AutoUString<UTF8>,
// CopiedUString<UTF8> or SharedUString).
template <class Text>
Text ReadSizedTextAs(DataReader& reader);
void ReadSizedStdString(DataReader& reader, std::string& text);

void ReadDate(DataReader& reader, Date& date);
void ReadTimeOfDay(DataReader& reader, TimeOfDay& time);
// The instant read in the written zone: the same local date and time of day
// as the value that was written.
void ReadDateTime(DataReader& reader, DateTime& value);

template <class Text>
Text ReadSizedTextAs(DataReader& reader) {
  Text text;
  if constexpr (std::is_same_v<Text, AutoUString<UTF8>>)
    ReadSizedData(reader, text);
  else
    ReadSizedText(reader, text);
  return text;
}
