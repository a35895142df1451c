#include "Shared/Store/Queries/ResultArchive.h"

#include "Shared/Portable/Files/FileItem.h"
#include "Shared/Portable/Files/FilePumps.h"
#include "Shared/Portable/Pipeline/DataReader.h"
#include "Shared/Portable/Pipeline/IgnoreDataReceiver.h"
#include "Shared/Portable/XML/FormatError.h"

#include <array>

DataReceiver& ResultArchiveReceiver::BeginFile(std::uint64_t /*length*/) { return GetIgnoreDataReceiver(); }

void ResultArchiveWriter::SetTarget(DataReceiver& target) noexcept {
  target_ = &target;
  appender_.SetTarget(target);
}

void ResultArchiveWriter::Start() { target_->Start(); }

DataReceiver& ResultArchiveWriter::BeginFile(std::uint64_t length) {
  std::array<std::uint8_t, ResultArchiveTag.size() + 8> header{};
  std::size_t at = 0;
  for (const char c : ResultArchiveTag) header[at++] = static_cast<std::uint8_t>(c);
  for (int shift = 56; shift >= 0; shift -= 8) header[at++] = static_cast<std::uint8_t>(length >> shift);
  target_->Receive(ConstData(header.data(), header.size()));
  return appender_;
}

void ResultArchiveWriter::End() { target_->End(); }

void WriteArchiveBytesSection(ResultArchiveReceiver& archive, ConstData bytes) {
  DataReceiver& content = archive.BeginFile(bytes.Length());
  content.Receive(bytes);
  content.End();
}

void WriteArchiveFileSection(ResultArchiveReceiver& archive, const FileLocation& location) {
  const std::uint64_t size = FileItem(location).Size();
  // Exactly the announced bytes, so a file written to meanwhile cannot shift
  // the sections that follow.
  SendFileRangeToReceiver(location, archive.BeginFile(size), 0, size);
}

std::uint64_t ReadBigEndianUInt64(DataReader& reader) {
  std::array<std::uint8_t, 8> bytes{};
  reader.Read(MutableData(bytes.data(), bytes.size()));
  std::uint64_t value = 0;
  for (const std::uint8_t byte : bytes) value = (value << 8) | byte;
  return value;
}

std::uint64_t ReadArchiveSectionHeader(DataReader& outer) {
  std::array<std::uint8_t, ResultArchiveTag.size()> tag{};
  outer.Read(MutableData(tag.data(), tag.size()));
  if (!ConstData::Equals(ConstData(tag.data(), tag.size()), ConstData(ResultArchiveTag))) throw FormatError();
  return ReadBigEndianUInt64(outer);
}

ResultArchiveSectionReader::ResultArchiveSectionReader(DataReader& outer)
    : SectionReader(outer, ReadArchiveSectionHeader(outer)) {}

ResultArchiveSectionReader::~ResultArchiveSectionReader() {
  try {
    std::array<std::uint8_t, 4096> buffer{};
    while (!AtEnd()) {
      MutableData range(buffer.data(), buffer.size());
      ReadSome(range);
      if (range.begin == buffer.data()) break;
    }
  } catch (...) {
    // What is left of a broken input is of no use to anyone.
  }
}
