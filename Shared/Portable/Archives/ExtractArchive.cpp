#include "Shared/Portable/Archives/ExtractArchive.h"

#include "Shared/Portable/Archives/ArchiveDestination.h"
#include "Shared/Portable/Archives/CompressedFileFormat.h"
#include "Shared/Portable/Archives/CompressedFileReader.h"
#include "Shared/Portable/Archives/SectionReader.h"
#include "Shared/Portable/Binary/BinaryValueEncoding.h"
#include "Shared/Portable/Charsets/LocalCodePage.h"
#include "Shared/Portable/Files/FileDataSink.h"
#include "Shared/Portable/Files/FileReader.h"
#include "Shared/Portable/Files/FileReadingPath.h"
#include "Shared/Portable/Files/PushBackDataReader.h"
#include "Shared/Portable/Grammar/TimeParsing.h"
#include "Shared/Portable/XML/FormatError.h"

#include <sys/stat.h>

#include <algorithm>
#include <string>

namespace {

constexpr std::uint8_t UTF8Mark = '2';
constexpr std::uint8_t ShortSizeKind = '_';
constexpr std::uint8_t LongSizeKind = '1';

// Counts the bytes read from a raw archive against the untrusted byte limit.
class LimitedDataReader : public DataReader {
public:
  LimitedDataReader(DataReader& source, std::uint64_t limit) noexcept : source_(&source), limit_(limit) {}

  void Rewind() override {
    source_->Rewind();
    count_ = 0;
  }
  bool AtEnd() override { return source_->AtEnd(); }
  void ReadSome(MutableData& range) override {
    const std::uint8_t* const before = range.begin;
    source_->ReadSome(range);
    count_ += static_cast<std::uint64_t>(range.begin - before);
    if (limit_ != 0 && count_ > limit_) throw UntrustedByteLimitExceeded();
  }

private:
  DataReader* source_;
  std::uint64_t limit_;
  std::uint64_t count_ = 0;
};

std::uint8_t ReadByte(DataReader& reader) {
  std::uint8_t byte = 0;
  ReadUint8(reader, byte);
  return byte;
}

std::string ReadText(DataReader& reader, std::size_t length) {
  std::string text(length, '\0');
  reader.Read(MutableData(text.data(), text.size()));
  return text;
}

// A date that does not parse leaves the time the file was written.
void SetModificationTime(WindowsPlatform::FileWritingPath& file, const std::string& date) noexcept {
  try {
    const std::int64_t time = ParseDateTime(UTF8Ref(date)).MicrosecondsSinceEpoch();
    std::int64_t seconds = time / 1000000;
    std::int64_t micros = time % 1000000;
    if (micros < 0) {
      micros += 1000000;
      --seconds;
    }
    const struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(seconds), static_cast<long>(micros * 1000)}};
    ::futimens(file.Descriptor(), times);
  } catch (...) {
  }
}

void ExtractEntries(DataReader& archive, ArchiveDestination& destination, std::uint64_t entryLimit) {
  for (std::uint64_t entries = 0;; ++entries) {
    std::uint8_t kind = ReadByte(archive);
    const bool utf8 = kind == UTF8Mark;
    if (utf8) kind = ReadByte(archive);
    if (kind != ShortSizeKind && kind != LongSizeKind) throw FormatError();
    const std::uint8_t nameLength = ReadByte(archive);
    if (nameLength == 0) return;
    std::string name = ReadText(archive, nameLength);
    if (name.back() == '\0') name.pop_back();
    const std::uint8_t dateLength = ReadByte(archive);
    if (dateLength == 0) throw FormatError();
    const std::string date = ReadText(archive, dateLength);
    std::uint64_t size = 0;
    if (kind == ShortSizeKind) {
      std::uint32_t shortSize = 0;
      ReadUint32(archive, shortSize);
      size = shortSize;
    } else {
      ReadUint64(archive, size);
    }
    if (entries == entryLimit) throw ArchiveEntryLimitExceeded();

    AutoUString<UTF8> text =
        utf8 ? AutoUString<UTF8>(UTF8Ref(name)) : ConvertLocal8BitToUTF8(ConstData(name.data(), name.size()));
    const bool directory = !text.Empty() && (text.End()[-1] == '/' || text.End()[-1] == '\\');
    const std::vector<FileName> elements = ArchiveDestination::Elements(text.Ref());
    if (directory) {
      if (size != 0) throw FormatError();
      destination.CreateDirectories(elements);
      continue;
    }
    WindowsPlatform::FileWritingPath file;
    destination.CreateFile(elements, file);
    FileDataSink sink;
    sink.SetTarget(file, 0);
    SectionReader section(archive, size);
    DataReader::CopyTo(section, sink);
    SetModificationTime(file, date);
    file.Close();
  }
}

}  // namespace

void ExtractArchive(DataReader& archive, const FileLocation& destination, std::uint64_t untrustedByteLimit,
                    std::uint64_t entryLimit) {
  PushBackDataReader source(archive);
  std::uint8_t magic[FramingMagicLength];
  source.Read(MutableData(magic, sizeof magic));
  source.PushBack(ConstData(magic, sizeof magic));

  ArchiveDestination target(destination);
  if (StartsWithCompressedFileMagic(ConstData(magic, sizeof magic))) {
    CompressedFileReader reader;
    reader.SetUntrustedByteLimit(untrustedByteLimit);
    reader.Open(source);
    ExtractEntries(reader, target, entryLimit);
  } else {
    LimitedDataReader reader(source, untrustedByteLimit);
    ExtractEntries(reader, target, entryLimit);
  }
}

void ExtractArchive(const FileLocation& archive, const FileLocation& destination, std::uint64_t untrustedByteLimit,
                    std::uint64_t entryLimit) {
  WindowsPlatform::FileReadingPath path(archive);
  FileReader reader(path);
  ExtractArchive(reader, destination, untrustedByteLimit, entryLimit);
}
