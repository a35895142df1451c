#include "Shared/Portable/Archives/ArchiveWriter.h"

#include "Shared/Portable/Dates/DateFormatting.h"
#include "Shared/Portable/Dates/TimeZone.h"
#include "Shared/Portable/Files/FileItem.h"
#include "Shared/Portable/Files/FilePumps.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::uint8_t UTF8Mark = '2';
constexpr std::uint8_t ShortSizeKind = '_';
constexpr std::uint8_t LongSizeKind = '1';
constexpr std::uint64_t LargestShortSize = 0xFFFFFFFF;
// The date text's length is one byte.
constexpr std::size_t LongestDate = 255;

bool HasNonASCIIByte(ConstData bytes) {
  return std::any_of(bytes.begin, bytes.end, [](std::uint8_t byte) { return byte >= 0x80; });
}

}  // namespace

ArchiveWriter::ArchiveWriter(WindowsPlatform::FileWritingPath& archive, bool raw, int sizeMode)
    : sizeLimit_(sizeMode == LargeSizeMode ? std::numeric_limits<std::uint64_t>::max() : LargestShortSize) {
  if (raw) {
    raw_.SetTarget(archive, 0);
    output_ = &raw_;
  } else {
    compressed_.Open(archive);
    output_ = &compressed_;
  }
  appender_.SetTarget(*output_);
  output_->Start();
}

void ArchiveWriter::AddItem(const FileLocation& location, UTF8Ref name, std::optional<std::int64_t> time) {
  FileItem item;
  item.Probe(location);
  item.RequireExists();
  const std::int64_t modified = time ? *time : item.ModificationTime();
  if (item.IsDirectory()) {
    AddDirectory(name, modified);
    return;
  }
  DataReceiver& receiver = AddFile(name, modified, item.Size());
  SendFileToReceiver(location, receiver);
}

void ArchiveWriter::AddDirectory(UTF8Ref name, std::int64_t time) {
  if (name.Empty()) throw ArchiveWriterError();
  WriteEntryHeader(name, true, time, 0);
}

DataReceiver& ArchiveWriter::AddFile(UTF8Ref name, std::int64_t time, std::uint64_t size) {
  if (size >= sizeLimit_) throw ArchiveWriterFileTooBigError();
  if (name.Empty()) throw ArchiveWriterError();
  WriteEntryHeader(name, false, time, size);
  return appender_;
}

void ArchiveWriter::Finish() {
  const std::uint8_t endMark[2] = {ShortSizeKind, 0};
  output_->Receive(ConstData(endMark, sizeof endMark));
  output_->End();
}

void ArchiveWriter::WriteEntryHeader(UTF8Ref name, bool directory, std::int64_t time, std::uint64_t size) {
  const std::size_t nameLength = name.Length() + (directory ? 1 : 0);
  if (nameLength > LongestName) throw ArchiveWriterError();
  const auto date = FormatDateTimeMicroseconds(time, TimeZone(0));

  // Mark, kind, name length, name, zero, date length, date, size.
  std::uint8_t header[3 + LongestName + 2 + LongestDate + 8];
  std::uint8_t* out = header;
  if (HasNonASCIIByte(name.AsData())) *out++ = UTF8Mark;
  const bool shortSize = size <= LargestShortSize;
  *out++ = shortSize ? ShortSizeKind : LongSizeKind;
  *out++ = static_cast<std::uint8_t>(nameLength + 1);
  out = std::copy(name.AsData().begin, name.AsData().end, out);
  if (directory) *out++ = '/';
  *out++ = 0;
  *out++ = static_cast<std::uint8_t>(date.Length());
  out = std::copy(date.View().begin(), date.View().end(), out);
  for (int byte = 0; byte < (shortSize ? 4 : 8); ++byte) *out++ = static_cast<std::uint8_t>(size >> (8 * byte));
  output_->Receive(ConstData(header, out));
}
